#pragma once

#include <QHash>
#include <QList>
#include <QString>

class SoundPlayer;

// The shopping screens' short sounds: each loaded once by name from the bundle and played on
// demand. The bundle holds them as WAV files under their base names (the phone's "caf" files
// converted). Where there is no audio output the sounds load and play silently.
class LQAudioManagement {
public:
    static LQAudioManagement &sharedManager();

    // Loads the sound under its name when it is not loaded yet; plays nothing.
    void playAudio(const QString &name, const QString &fileType);
    // Starts the sound loaded under the name from its beginning; nothing for an unknown name.
    void playSound(const QString &name);
    void stopSound(const QString &name);
    // "addlike" once, outside the loaded sounds.
    void playAddlikeAudio();

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    bool isLoaded(const QString &name) const { return m_soundDictionary.contains(name); }
    int bufferCount() const { return int(m_bufferStorageArray.size()); }
    // How often each loaded sound was started (also when silent), for tests.
    int playCount(const QString &name) const { return m_plays.value(name); }
    bool hasAudioOutput() const { return m_hasOutput; }

    // Forgets every sound (tests).
    void cleanUp();

private:
    LQAudioManagement();
    ~LQAudioManagement();
    struct Sound {
        SoundPlayer *player = nullptr;  // null when silent
    };
    QList<QString> m_bufferStorageArray;  // file of each loaded sound, in load order
    QHash<QString, Sound> m_soundDictionary;
    QHash<QString, int> m_plays;
    QString m_fileName;
    bool m_hasOutput = false;
};

// One-shot sounds played by the system (the magic box's "shake_phone", "shake_good",
// "shake_nogood"): each call plays the bundle file once, silently without audio output.
namespace SystemSound {
// Answers whether the file exists in the bundle.
bool play(const QString &name, const QString &fileType);
}  // namespace SystemSound
