/*
 * Notes and program changes are stored as finished MIDI messages with absolute ticks, and may be
 * added in any order. Write sorts a copy, turns the ticks into the gaps between events, and builds
 * the track in memory first because its length goes in front of it.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cstdio>

namespace {
// Most significant byte first: 500000 in 3 bytes is 07 A1 20.
void PutBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; i--) out += (char)((value >> (8 * i)) & 0xFF);
}

// A variable-length quantity: seven bits a byte, high bit set on all but the last.
void PutVarLen(std::string& out, uint32_t value) {
    // Five groups of seven bits hold any 32-bit value. They are peeled off lowest first and
    // emitted in reverse: 480 gives 83 60, and 0 still gives one byte.
    char groups[5];
    int count = 0;
    do {
        groups[count++] = (char)(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out += (char)(groups[--count] | 0x80);
    out += groups[0];
}
}  // namespace

void MidiTrack::Program(uint8_t channel, uint8_t program) {
    events.push_back({0, 0, {(uint8_t)(0xC0 | channel), program}});
}

void MidiTrack::Note(uint8_t channel, uint32_t startTick, uint32_t lengthTicks, uint8_t key, uint8_t velocity) {
    // At a shared tick the order value puts the old note's off before the new note's on, so a
    // repeated key is not silenced at once.
    events.push_back({startTick, 2, {(uint8_t)(0x90 | channel), key, velocity}});
    events.push_back({startTick + lengthTicks, 1, {(uint8_t)(0x80 | channel), key, 0}});
}

bool MidiTrack::Write(const std::string& path) const {
    std::vector<Event> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    PutVarLen(track, 0);
    track += "\xFF\x51\x03";
    PutBe(track, microsecondsPerQuarter, 3);
    uint32_t now = 0;
    for (const Event& e : sorted) {
        // Unsigned, so it relies on the sort to keep e.tick from falling below now.
        PutVarLen(track, e.tick - now);
        now = e.tick;
        track.append(e.bytes.begin(), e.bytes.end());
    }
    PutVarLen(track, ticksPerQuarter);
    // The explicit length keeps the final zero byte, which would otherwise end the string.
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    PutBe(file, 6, 4);
    PutBe(file, 0, 2);
    PutBe(file, 1, 2);
    PutBe(file, ticksPerQuarter, 2);
    file += "MTrk";
    PutBe(file, (uint32_t)track.size(), 4);
    file += track;

    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that the file is closed even after a failed write.
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
