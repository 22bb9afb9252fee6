/*
 * Byte-by-byte receivers for three voice-message protocols, each a small state machine. start()
 * arms it for a header; each receive() takes one byte and returns the reply to send (empty for
 * none). It falls back to Idle when a message ends or fails. The C3 and the newer module set a
 * first-request flag after "A" that any incoming byte clears, and the caller turns it into "O"
 * through takeFirstRequest. Faults fire once at a set byte count through strikes(), and what is
 * left of that block is swallowed in the Dropping phase.
 */
#include "sim/SimVoice.h"

#include <algorithm>

namespace {

// A fault set to strike at this byte: used up when it does.
bool strikes(int &afterBytes, int position)
{
    // 0 means disarmed; a fault that fires is reset to 0, so it strikes only once.
    if (afterBytes == 0 || afterBytes != position)
        return false;
    afterBytes = 0;
    return true;
}

// Bytes still to come in the block that holds byte `position` (1-based).
int restOfBlock(int position, int blockSize)
{
    // With blockSize 16, position 20 leaves 12 to come, and position 32 leaves 0 because it ends a
    // block.
    return (blockSize - position % blockSize) % blockSize;
}

} // namespace

void SimC3Voice::start()
{
    phase_ = Phase::Number;
    firstRequestDue_ = false;
}

QByteArray SimC3Voice::takeFirstRequest()
{
    if (!firstRequestDue_)
        return {};
    firstRequestDue_ = false;
    return "O";
}

QByteArray SimC3Voice::dropBlock(const char *answer)
{
    // The block was sent in one go; its rest must not be taken as requests.
    dropUntil_ = std::min(taken_ + restOfBlock(taken_, blockSize), count_);
    phase_ = taken_ < dropUntil_ ? Phase::Dropping : Phase::Idle;
    return answer;
}

QByteArray SimC3Voice::receive(quint8 byte)
{
    firstRequestDue_ = false;
    switch (phase_) {
    case Phase::Idle:
        return {};
    case Phase::Number:
        number_ = byte;
        phase_ = Phase::CountLow;
        return {};
    case Phase::CountLow:
        count_ = byte;
        phase_ = Phase::CountHigh;
        return {};
    case Phase::CountHigh:
        // The count is 16 bits, low byte first: bytes 0x80 then 0xBB give 0xBB80, which is 48000
        // and is refused as not below capacity.
        count_ |= byte << 8;
        if (number_ >= messageCount || count_ == 0 || count_ >= capacity) {
            phase_ = Phase::Idle;
            return "E";
        }
        // The slot is emptied only once the header is accepted, so a failed message leaves the
        // samples that came before the failure.
        messages[size_t(number_)].clear();
        taken_ = 0;
        firstRequestDue_ = true;
        phase_ = Phase::Samples;
        return "A";
    case Phase::Samples:
        messages[size_t(number_)].append(char(byte));
        ++taken_;
        if (strikes(faults.errorAfterSamples, taken_))
            return dropBlock("E");
        if (strikes(faults.silentAfterSamples, taken_))
            return dropBlock("");
        // The final sample gets "K" even when it does not end a block.
        if (taken_ == count_) {
            phase_ = Phase::Idle;
            return "K";
        }
        if (taken_ % blockSize != 0)
            return {};
        // endAfterSamples strikes only on a block boundary reached before the count, and the
        // device stays in Samples.
        return strikes(faults.endAfterSamples, taken_) ? "K" : "O";
    case Phase::Dropping:
        if (++taken_ >= dropUntil_)
            phase_ = Phase::Idle;
        return {};
    }
    return {};
}

void SimTalkerVoice::start()
{
    phase_ = Phase::Slot;
    firstRequestDue_ = false;
}

QByteArray SimTalkerVoice::takeFirstRequest()
{
    if (!firstRequestDue_)
        return {};
    firstRequestDue_ = false;
    return "O";
}

QByteArray SimTalkerVoice::receive(quint8 byte)
{
    // Whatever arrives first, the program did not wait for the request.
    firstRequestDue_ = false;
    switch (phase_) {
    case Phase::Idle:
        return {};
    case Phase::Slot:
        // Any byte outside '1' to '8' leaves the module idle without an answer.
        if (byte < '1' || byte > '8') {
            phase_ = Phase::Idle;
            return {};
        }
        slot_ = char(byte);
        messages[slot_].clear();
        block_.clear();
        taken_ = 0;
        firstRequestDue_ = true;
        phase_ = Phase::Blocks;
        return "A";
    case Phase::Blocks:
        block_.append(char(byte));
        ++taken_;
        if (strikes(faults.silentAfterBytes, taken_)) {
            // A fault on a block's last byte leaves nothing to drop.
            phase_ = block_.size() < blockSize ? Phase::Dropping : Phase::Idle;
            return {};
        }
        if (block_.size() < blockSize)
            return {};
        // An all-0xFF block is the filler that ends the message; it is not stored, but it still
        // gets the reply below.
        if (block_ == QByteArray(blockSize, char(0xFF))) {
            phase_ = Phase::Idle;
        } else if (messages[slot_].size() + blockSize > capacity) {
            // No room for it: the block is refused and the message ends where it was.
            phase_ = Phase::Idle;
            block_.clear();
            return "E";
        } else {
            messages[slot_].append(block_);
        }
        block_.clear();
        return strikes(faults.endAfterBytes, taken_) ? "K" : "O";
    case Phase::Dropping:
        block_.append(char(byte));
        if (block_.size() >= blockSize)
            phase_ = Phase::Idle;
        return {};
    }
    return {};
}

void SimOldTalkerVoice::start()
{
    phase_ = Phase::Area;
}

QByteArray SimOldTalkerVoice::receive(quint8 byte)
{
    switch (phase_) {
    case Phase::Idle:
        return {};
    case Phase::Area:
        if (!areaBlocks.contains(char(byte))) {
            phase_ = Phase::Idle;
            return {};
        }
        area_ = char(byte);
        messages[area_].clear();
        taken_ = 0;
        phase_ = Phase::Blocks;
        return "A";
    case Phase::Blocks: {
        messages[area_].append(char(byte));
        ++taken_;
        if (strikes(faults.silentAfterBytes, taken_)) {
            phase_ = restOfBlock(taken_, blockSize) > 0 ? Phase::Dropping : Phase::Idle;
            return {};
        }
        if (taken_ % blockSize != 0)
            return {};
        // Area '1' with 288 blocks ends with "K" after byte 288 × 64 = 18432.
        if (taken_ / blockSize >= areaBlocks.value(area_)) {
            phase_ = Phase::Idle;
            return "K";
        }
        return strikes(faults.endAfterBytes, taken_) ? "K" : "O";
    }
    case Phase::Dropping:
        // Counting goes on from where the fault struck until the next block boundary.
        if (restOfBlock(++taken_, blockSize) == 0)
            phase_ = Phase::Idle;
        return {};
    }
    return {};
}
