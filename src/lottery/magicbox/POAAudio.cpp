#include "lottery/magicbox/POAAudio.h"

#include <QString>

#include "platform/MotionSource.h"
#include "ui/SoundEffects.h"

const char *POAAudio::soundName(int state) {
    switch (state) {
    case 0: return "shake_phone";
    case 1: return "shake_good";
    case 2: return "shake_nogood";
    default: return "";
    }
}

void POAAudio::quake(int state) {
    m_state = state;
    Vibration::vibrate();
}

// The bundle holds the sounds as WAV files; the system player releases each when it ends.
void POAAudio::playAudio() {
    const QString name = QString::fromLatin1(soundName(m_state));
    if (name.isEmpty()) return;
    m_played << name;
    SystemSound::play(name, QStringLiteral("wav"));
}
