#pragma once

#include <QString>

// The app container, laid out as on the phone so that the paths the screens name mean what
// they say: Documents/, Library/Caches/, Library/Preferences/ and tmp/. Every folder is
// created owner-only.
class AppPaths {
public:
    // Root from --home, else LANQI_HOME, else the user's data folder.
    static QString resolveRoot(const QString &homeOption = {});
    // Also makes every file and folder the process creates from now on owner-only (umask
    // 077) and restricts an existing root folder of this user to 0700.
    static void setRoot(const QString &root);
    static QString root();

    static QString documents();
    static QString library();
    static QString caches();
    static QString preferences();
    static QString tmp();

    // Makes the folder (and parents) with mode 0700; answers false when it cannot.
    static bool ensureDir(const QString &path);
    // Restricts an existing file to its owner (0600).
    static void restrictFile(const QString &path);
};
