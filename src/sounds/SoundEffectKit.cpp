// The sounds over Qt Multimedia: the module behind ui/SoundKit.h.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>

#include "ui/SoundKit.h"

namespace {

// Holds one QSoundEffect loaded from source when it is built, so the same sound can be played
// again and again.
class EffectPlayer : public SoundPlayer {
public:
    explicit EffectPlayer(const QUrl &source) {
        m_effect.setSource(source);
        m_effect.setVolume(1.0);
    }
    void play() override {
        // Stopping first makes each call begin a fresh playback.
        m_effect.stop();
        m_effect.play();
    }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};

}  // namespace

class SoundEffectKit : public QObject, public SoundKit {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SoundKit_iid)
    Q_INTERFACES(SoundKit)
public:
    bool hasAudioOutput() override {
        // The static keeps the first answer for the life of the process, so output devices added
        // or removed later are not seen.
        static const bool exists = !QMediaDevices::audioOutputs().isEmpty();
        return exists;
    }
    SoundPlayer *createPlayer(const QUrl &source) override {
        // Returns null when there is no output; otherwise the caller gets a new player.
        return hasAudioOutput() ? new EffectPlayer(source) : nullptr;
    }
    void playOnce(const QUrl &source) override {
        if (!hasAudioOutput()) return;
        // The effect is a child of the application and deletes itself once it stops playing.
        auto *effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(source);
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying()) effect->deleteLater();
        });
        effect->play();
    }
};

#include "SoundEffectKit.moc"
