/*
 * The constructor records TMPDIR and XDG_RUNTIME_DIR, makes a unique folder under the system
 * temporary folder and points both variables into it. The destructor puts the variables back as
 * they were and deletes the folder through removeTree.
 */
#include "platform/ScratchFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

ScratchFolder::ScratchFolder(const QString &prefix) {
    for (Saved &saved : m_saved) {
        saved.had = qEnvironmentVariableIsSet(saved.name);
        // Saved before anything changes, so the destructor can restore each variable or unset it
        // exactly as before.
        saved.value = qgetenv(saved.name);
    }
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    // mkdtemp fills in the XXXXXX in place, which is why the byte array's own buffer is passed. On
    // failure the path stays empty and the environment is left untouched.
    if (!::mkdtemp(pattern.data()))
        return;
    m_path = QFile::decodeName(pattern);
    qputenv("TMPDIR", pattern);
    // mkdtemp made the folder owner-only, as a runtime folder must be.
    const QString runtime = m_path + QStringLiteral("/runtime");
    if (QDir().mkdir(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

ScratchFolder::~ScratchFolder() {
    // Nothing was set when the folder could not be made, so there is nothing to restore or remove.
    if (m_path.isEmpty())
        return;
    for (const Saved &saved : m_saved) {
        if (saved.had)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
    removeTree(m_path);
}

bool ScratchFolder::removeTree(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(path, open);
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Links are not followed, so no folder outside the tree has its mode changed.
        if (!it.fileInfo().isSymLink())
            QFile::setPermissions(it.filePath(), open);
    }
    return QDir(path).removeRecursively();
}
