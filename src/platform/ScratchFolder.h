#pragma once

#include <QString>

// A private temporary folder for a whole run of a program (tests, benchmarks, the gallery): the
// system's temporary folder and the runtime folder are pointed into it for the process and the
// programs it starts, and it goes away whole with this object, whatever the modes of what was
// written into it (the web engine leaves read-only folders that a plain recursive removal cannot
// take). Without a runtime folder of its own, Qt makes "runtime-<user>" in the temporary folder
// that outlives the run.
class ScratchFolder {
public:
    explicit ScratchFolder(const QString &prefix = QStringLiteral("lanqi-run"));
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    QString path() const { return m_path; }

    // Removes a folder and everything below it, making read-only folders writable first.
    static bool removeTree(const QString &path);

private:
    QString m_path;
    struct Saved {
        const char *name;
        bool had = false;
        QByteArray value;
    };
    Saved m_saved[2] = {{"TMPDIR", false, {}}, {"XDG_RUNTIME_DIR", false, {}}};
};
