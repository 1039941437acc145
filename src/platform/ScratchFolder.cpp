#include "platform/ScratchFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

ScratchFolder::ScratchFolder(const QString &prefix) {
    m_hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
    m_previousTmpDir = qgetenv("TMPDIR");
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data())) {
        m_path = QFile::decodeName(pattern);
        qputenv("TMPDIR", pattern);
    }
}

ScratchFolder::~ScratchFolder() {
    if (m_path.isEmpty())
        return;
    if (m_hadTmpDir)
        qputenv("TMPDIR", m_previousTmpDir);
    else
        qunsetenv("TMPDIR");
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
        if (!it.fileInfo().isSymLink())
            QFile::setPermissions(it.filePath(), open);
    }
    return QDir(path).removeRecursively();
}
