#pragma once

#include <QUrl>
#include <QtPlugin>

// The sounds play through Qt Multimedia, whose libraries (the sound server's client, the codecs)
// live in a module of their own (lanqi_sounds), loaded with the first sound, so that a start
// does not map them. These are all the screens and the module know of each other.

// One loaded sound.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // From the beginning, also when it is still playing.
    virtual void play() = 0;
    virtual void stop() = 0;
};

class SoundKit {
public:
    virtual ~SoundKit() = default;
    virtual bool hasAudioOutput() = 0;
    // The sound of source (a qrc: or file: address); null without an audio output.
    virtual SoundPlayer *createPlayer(const QUrl &source) = 0;
    // Plays source once and lets it go when it ends; nothing without an audio output.
    virtual void playOnce(const QUrl &source) = 0;
};

#define SoundKit_iid "lanqi.SoundKit/1"
Q_DECLARE_INTERFACE(SoundKit, SoundKit_iid)
