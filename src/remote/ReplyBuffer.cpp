#include "remote/ReplyBuffer.h"

std::optional<ReplyBuffer::Reply> ReplyBuffer::reply() const
{
    const qsizetype end = text_.indexOf("\r\n");
    if (end >= 0 && end <= MaxLength)
        return Reply{text_.left(end), false};
    // A line grown past any reply of the box without ending.
    if (end > MaxLength || text_.size() > MaxLength)
        return Reply{text_.left(MaxLength + 1), true};
    return std::nullopt;
}

std::optional<ReplyBuffer::Reply> ReplyBuffer::take()
{
    std::optional<Reply> first = reply();
    if (first)
        text_.remove(0, first->line().size());
    return first;
}
