// Writes a standard MIDI file of format 0: one track of note and program events on a
// grid of ticks per quarter note, with one tempo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MidiTrack {
public:
    MidiTrack(uint16_t ticksPerQuarter, uint32_t microsecondsPerQuarter)
        : ticksPerQuarter(ticksPerQuarter), microsecondsPerQuarter(microsecondsPerQuarter) {}
    void Program(uint8_t channel, uint8_t program);
    void Note(uint8_t channel, uint32_t startTick, uint32_t lengthTicks, uint8_t key, uint8_t velocity);
    bool Write(const std::string& path) const;

private:
    struct Event {
        uint32_t tick;
        int order;  // at one tick: programs, then note-offs, then note-ons
        std::vector<uint8_t> bytes;
    };
    uint16_t ticksPerQuarter;
    uint32_t microsecondsPerQuarter;
    std::vector<Event> events;
};
