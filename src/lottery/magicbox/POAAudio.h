#pragma once

#include <QStringList>

// The magic box's three sounds, each played together with a vibration.
class POAAudio {
public:
    // 0 "shake_phone" (the shake starts), 1 "shake_good" (a prize), 2 "shake_nogood" (none, or
    // an error).
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }

    // Takes the sound to play next, then vibrates.
    void quake(int state);
    // Plays the sound of the state once, without waiting for its end.
    void playAudio();

    static const char *soundName(int state);
    // The sounds started so far, in order (silent ones too).
    QStringList playedSounds() const { return m_played; }

private:
    int m_state = 0;
    QStringList m_played;
};
