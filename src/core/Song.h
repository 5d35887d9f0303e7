#pragma once
// The song in memory: tracks of linked events, the tempo, meter and zone
// tables, key signatures, lyric syllables, the sixteen channel records and the
// song-wide values. Windows never keep song state; they are given a Song.
#include "core/MidiEvent.h"
#include "core/OnDemand.h"
#include "core/SongLock.h"
#include "core/Track.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vlx {

struct TTempo {
    int32_t OldTempoLongInt = 0;
    int32_t OriginalTempoLongint = 0;
    int32_t SongPosition = 0;   // tick
    uint16_t Tempo = 0;         // beats per minute
    int32_t TempoLongInt = 0;   // microseconds per quarter note
};
using ATempo = std::vector<TTempo>;

struct TTimeSign {
    uint8_t _32NotesInQNote = 0;
    uint8_t Denominator = 0;    // the note value: 4 for x/4
    uint8_t Numerator = 0;
    int32_t SongPosition = 0;   // tick; -1 while the reader has not filled it
    uint8_t TicksInMClick = 0;
};
using ATimeSign = std::vector<TTimeSign>;

struct TTimeZone {
    int32_t Measure = 0;
    uint8_t Beat = 0;
    uint16_t Ticks = 0;
    int32_t SongPosition = 0;
    uint8_t TS_Denominator = 0;
    uint8_t TS_Numerator = 0;
    uint16_t Tempo = 0;
    float TempoComp = 0.0f;     // milliseconds per tick
    int32_t TempoLongInt = 0;
    int32_t Time = 0;           // milliseconds at the zone's first tick
    int32_t DisplayTimeOffset = 0;
    int32_t DisplayTimerPrep = 0;
};
using ATimeZone = std::vector<TTimeZone>;

struct THyphens {
    PtrMidiEvent MidiEvent = nullptr;
    QString MTC;
    QString Text;               // a carriage return ends a line
    int32_t TickPosition = 0;
    int32_t TimePosition = 0;
    int32_t UVertLine = 0;
    int32_t XInsertBeatLyric = 0;
};
using AHyphens = std::vector<THyphens>;

// One XF chord event of the chord track: its bytes as read and as they stand,
// and the name shown for it.
struct TXF_Chords {
    uint8_t BassOrgValue = 0;   // bass byte as read
    uint8_t BassTone = 0;
    uint8_t BassValue = 0;      // chord type of the bass part
    QString ChordName;
    uint8_t ChordOrgValue = 0;  // root byte as read
    uint8_t ChordTone = 0;
    uint8_t ChordValue = 0;     // chord type
    int32_t Position = 0;       // ticks
};

struct TKeySigns {
    PtrMidiEvent MidiEvent = nullptr;
    int32_t SF = 0;             // first data byte as unsigned: flats read 249..255
    int32_t MI = 0;             // 0 major, 1 minor
};

struct TKeySignArray {
    int32_t Elements = 0;
    std::vector<TKeySigns> ValArray;
};

// One drum note of a strip, kept by the drum editors.
struct TDrumsRec {
    bool Active = false;
    int8_t DeltaVelocity = 0;
    PtrMidiEvent FirstEvent = nullptr;
    int8_t Level = -1;
    PtrMidiEvent LevelEvent = nullptr;
    int8_t LowPass = -1;
    PtrMidiEvent LowPassEvent = nullptr;
    uint8_t MeanVelocity = 0;
    bool Mute = false;
    QString Name;
    int32_t NotesCnt = 0;
    int8_t Pitch = -1;
    PtrMidiEvent PitchEvent = nullptr;
    int8_t Reverb = -1;
    PtrMidiEvent ReverbEvent = nullptr;
    int8_t sLevel = -1;
    int8_t sLowPass = -1;
    int8_t sPitch = -1;
    int8_t sReverb = -1;
    int8_t Transpose = 0;
    int32_t XValue = 0;
};

struct TCtrlEntry {
    PtrMidiEvent CtrlEvent = nullptr;
    uint8_t CtrlValue = 255;    // 255: none
    uint8_t sCtrlValue = 255;   // saved when a seek begins, to resend only what changed
};

struct TMidiChannelData {
    bool Active = false;
    int32_t ActiveNotes = 0;
    std::array<TCtrlEntry, 128> CtrlArray{};
    std::array<TDrumsRec, 128> DrumArray{};
    uint8_t DrumPart = 0;       // 0 none; 1..3 drum part number
    int8_t MidiChannel = 0;
    bool Mute = false;
    bool MuteBeforeFirstSolo = false;
    int8_t Patch = -1;
    PtrMidiEvent PatchEvent = nullptr;
    int8_t PatchGM = -1;
    bool Rec = false;
    bool Solo = false;
    int8_t sPatch = -1;
};

// One channel's count-in record. NoteEvents is numbered 1..16 as the
// detection counts; index 0 is unused.
struct TCountInRec {
    int32_t Clicks = 0;
    std::array<PtrMidiEvent, 17> NoteEvents{};
    int32_t NoteCount = 0;
    int32_t FirstNotePos = 0;
    int32_t FirstNoteTime = -1;
    uint8_t ClickNote = 0;
    int32_t FirstClickPos = 0;
    int32_t SecondClickPos = 0;
    int16_t ClickTrack = -1;
};

// NRPN/RPN data-entry values: channel x parameter MSB (0..126) x LSB (0..126).
using TParamTable = std::array<std::array<std::array<int8_t, 127>, 127>, 16>;
// Every entry -1: no value.
void ClearParamTable(TParamTable& t);
// A song's table, made at the first access (every entry -1 then).
using TParamTablePtr = OnDemand<TParamTable, &ClearParamTable>;

using TChannelRecordArray = std::array<TMidiChannelData, 16>;
// Gives freshly constructed records their channel numbers: each is then as
// ResetChannelData leaves it.
void InitChannelRecords(TChannelRecordArray& a);

// The sixteen channel records, indexed 0..15 like an array. They are made
// at the first access (each as ResetChannelData leaves it).
class TChannelRecords : public OnDemand<TChannelRecordArray, &InitChannelRecords> {
public:
    TMidiChannelData& operator[](size_t c) { return (**this)[c]; }
    const TMidiChannelData& operator[](size_t c) const { return (**this)[c]; }
    TMidiChannelData* begin() { return (**this).data(); }
    TMidiChannelData* end() { return begin() + 16; }
    const TMidiChannelData* begin() const { return (**this).data(); }
    const TMidiChannelData* end() const { return begin() + 16; }
    static constexpr size_t size() noexcept { return 16; }

    // Channel `c`'s record for a look that writes nothing, without making
    // the records of a song that has none yet (a fresh record is shown):
    // for the writers, which only read the song. The reference holds until
    // the records are made.
    const TMidiChannelData& Peek(size_t c) const;
};

// The song's plain fields: everything but the tracks and the two parameter
// tables. Copyable, so that a whole-song copy takes every field without a
// hand-written list that could miss one (its event pointers are then remapped
// with ForEachSongEventPointer).
// The song transposition the played keys of the song's notes stand at: what
// the last recomputation from the keys as loaded used. Before the first one
// (a song just opened) every note plays its key as loaded.
struct TranspositionStamp {
    bool Applied = false;
    int8_t Semitones = 0;
    std::array<int8_t, 16> Octaves{};  // per strip
    bool Intelligent = false;
    uint8_t Mode = 1;
    bool operator==(const TranspositionStamp&) const = default;
};

struct SongValues {

    // File values
    int32_t NumberOfSourceTracks = 0;
    uint8_t MidiFileFormat = 0;
    uint8_t MidiFileOrgFormat = 0;
    bool MidiFileLoaded = false;
    QString MidiFileName;
    uint16_t SourceTimeBase = 480;
    int32_t MaxSongPosition = 0;
    int32_t CopyQuantWindow = 96;
    // The transposition the notes' played keys stand at; it travels with
    // every copy of the song, so a copy put back knows what it was taken under.
    TranspositionStamp NotesTransposedAt;

    // Tempo, meter and zones
    ATempo SourceTempo;
    int32_t SourceTempoElements = 0;
    ATimeSign TimeSignature;
    int32_t TimeSignElements = 0;
    // Published as a whole: the player thread reads the table while the tempo
    // changes during playback (see the tempo map).
    std::shared_ptr<const ATimeZone> TimeZone = std::make_shared<ATimeZone>();
    int32_t TimeZoneElements = 0;
    // The offset in whole beats per minute the tempo events stand shifted by
    // from their own tempos (0 as read): the tempo controls set it, and an
    // edit made while shifted reads a typed tempo less it.
    int32_t TempoOffset = 0;
    uint16_t CurrentTempo = 120;
    int32_t CurrentTimeZone = 0;
    // The song end (MaxSongPosition) in milliseconds, as measure, beat and
    // tick, and as a position key without separators.
    int32_t MaxSongPositionTime = 0;
    int32_t MaxSongPositionTicks = 0;
    int32_t MaxSongPositionBeat = 1;
    int32_t MaxSongPositionMeasure = 1;
    QString MaxSongPositionMTC;
    int32_t MTB_Length = 3;      // digits of the tick part of a position text
    int32_t MTC_Length = 10;     // length of a whole position text
    int32_t TimePositionOfFirstNote = 0;

    std::vector<TKeySignArray> KeySignArray;
    TChannelRecords MidiData;
    std::array<PtrMidiEvent, 16> FirstPatches{};
    std::array<std::array<PtrMidiEvent, 128>, 16> FirstControllers{};

    AHyphens HyphenArray;
    int32_t HyphenArrayElements = 0;
    // The syllables as read (or as laid out with chords), before any text
    // transposition; where the lyrics came from; whether they carry chord lines.
    AHyphens BackupHyphenArray;
    int8_t LyricsMetaType = 5;
    int32_t LyricsTrack = 0;
    bool ChordsFoundInLyrics = false;
    AHyphens KaraokeArray;
    int32_t KaraokeArrayElements = 0;

    std::array<TCountInRec, 16> CountInArray{};
    int32_t CountInIdx = -1;
    int32_t TickPositionOfFirstNote = 0;
    int32_t TickOrgPosOfFirstNote = 0;

    // The lyrics prompter's remote-control sequence on channel 16, when found.
    PtrMidiEvent KarvelRemoteCtrl00 = nullptr;
    PtrMidiEvent KarvelRemoteCtrl32 = nullptr;
    PtrMidiEvent KarvelRemotePatch = nullptr;

    int32_t SysexTrack = -1;
    bool XF_Format = false;
    int32_t XF_Track = -1;
    int32_t XF_ChordsArrayElements = 0;
    std::vector<TXF_Chords> XF_ChordsArray;
    bool XGSystemOnPresentOnLoad = false;
    PtrMidiEvent MotifMartor = nullptr;
    PtrMidiEvent SongNameEvent = nullptr;

    // Values the MIDI-functions module keeps about the loaded song
    int32_t SysexFoundOnTrack = -1;
    PtrMidiEvent XGResetEvent = nullptr;
    PtrMidiEvent GM2ResetEvent = nullptr;
    int32_t RolandGSResetPosition = 0;
    // The first reset the keyboard gets at the start, behind which the load
    // put the channels' set-up: its tick and track (INT32_MAX: after every
    // song track, an effect track's reset); -1 when there is none.
    int32_t StartResetTick = -1;
    int32_t StartResetTrack = -1;
    // That reset when it is an event of the song (null: the effect track's, or none).
    PtrMidiEvent StartResetEvent = nullptr;
    bool DrumsSecForceToChannel10 = false;
    bool DrumsThirdForceToChannel10 = false;
};

// The song's fields. Kept apart from Song so that moving a song moves every
// field without a hand-written list that could miss one.
struct SongData : SongValues {
    SongData() = default;
    SongData(SongData&&) noexcept = default;
    SongData& operator=(SongData&&) noexcept = default;

    std::vector<TMyTrack> MidiTrack;
    TParamTablePtr NRPNArray;
    TParamTablePtr RPNArray;
};

// Owns the events of its tracks: destroying or overwriting a song frees them.
class Song : public SongData {
public:
    Song() = default;
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;
    Song(Song&& other) noexcept;
    Song& operator=(Song&& other) noexcept;
    void swap(Song& other) noexcept;

    // Frees every event of every track and empties the track list.
    void FreeAllTracks();

    // Guards the song between the player thread and edits (SongLock).
    mutable TSongMutex Mutex;
};

// Resets a channel record to the values it has before a song is loaded.
void ResetChannelData(TMidiChannelData& d, int channel);

// Calls `fn` on every event pointer the song keeps outside its event lists:
// song-wide links, first values, channel and drum records, count-in notes,
// key signatures, syllables (as shown, as read, karaoke) and the lyric
// prompter's command. Track cursors (TrkPlayEvent, TrkLoopStart, range-copy
// marks) and note partners belong to the lists and are not visited. A
// channel's current controller or program that `fn` sets to null loses its
// value with it (255, Patch -1).
void ForEachSongEventPointer(SongValues& song, const std::function<void(PtrMidiEvent&)>& fn);

// A deep copy of a whole song: every track copied (CopyTrack), every field
// taken over, every event pointer of the song moved onto the copies (null
// where it named no event of the song). Raises EMidiError when memory runs out.
Song CopySong(const Song& src);

}  // namespace vlx
