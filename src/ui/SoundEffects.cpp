#include "ui/SoundEffects.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include "ui/ImageExtensions.h"

namespace {
// The bundle keeps every sound as a WAV file under the name the screens use.
QString bundleFileFor(const QString &name) { return name + QStringLiteral(".wav"); }

bool audioOutputExists() {
    static const bool exists = !QMediaDevices::audioOutputs().isEmpty();
    return exists;
}
}  // namespace

LQAudioManagement &LQAudioManagement::sharedManager() {
    static LQAudioManagement *instance = new LQAudioManagement;  // lives for the process
    return *instance;
}

LQAudioManagement::LQAudioManagement() : m_hasOutput(audioOutputExists()) {}

LQAudioManagement::~LQAudioManagement() { cleanUp(); }

void LQAudioManagement::playAudio(const QString &name, const QString &) {
    if (m_soundDictionary.contains(name)) return;
    const QString file = bundleFileFor(name);
    // A missing file leaves the name unloaded: later plays are silent.
    if (!Bundle::exists(file)) return;
    Sound sound;
    if (m_hasOutput) {
        sound.effect = new QSoundEffect;
        sound.effect->setSource(QUrl(QStringLiteral("qrc") + Bundle::resourcePath(file)));
        sound.effect->setVolume(1.0);
    }
    m_bufferStorageArray.append(file);
    m_soundDictionary.insert(name, sound);
}

void LQAudioManagement::playSound(const QString &name) {
    auto it = m_soundDictionary.find(name);
    if (it == m_soundDictionary.end()) return;
    m_plays[name] += 1;
    if (QSoundEffect *effect = it->effect) {
        effect->stop();  // a sound still playing starts again from the beginning
        effect->play();
    }
}

void LQAudioManagement::stopSound(const QString &name) {
    auto it = m_soundDictionary.find(name);
    if (it != m_soundDictionary.end() && it->effect) it->effect->stop();
}

void LQAudioManagement::playAddlikeAudio() {
    SystemSound::play(QStringLiteral("addlike"), QStringLiteral("caf"));
}

void LQAudioManagement::cleanUp() {
    for (Sound &sound : m_soundDictionary) delete sound.effect;
    m_soundDictionary.clear();
    m_bufferStorageArray.clear();
    m_plays.clear();
}

namespace SystemSound {
bool play(const QString &name, const QString &) {
    const QString file = bundleFileFor(name);
    if (!Bundle::exists(file)) return false;
    if (!audioOutputExists()) return true;
    auto *effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl(QStringLiteral("qrc") + Bundle::resourcePath(file)));
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying()) effect->deleteLater();
    });
    effect->play();
    return true;
}
}  // namespace SystemSound
