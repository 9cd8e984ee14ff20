#pragma once
// The main window's state that outlives a run: the current application's file name and folder, the folders of
// libraries, templates, prototypes and examples, the six shared editor options and the gateway parameter text,
// read from the settings group "Options" at start-up and written back at shut-down; and the window caption.
#include <QString>
#include <QStringList>

#include "platform/sharedsettings.h"

class MainSettings {
public:
    // Reads the twelve keys of the main window in their order; absent keys take their defaults.
    void Abresettings();
    // Writes the twelve keys from the current state, also those that never changed.
    void Cierrasettings() const;

    // "CLEAR": no application name, the folder the work folder's "Kvr/". Any other text is a path: the folder
    // becomes its folder part (the work folder's "Kvr/" when it has none), the name its file part, or with
    // pbolNoext -1 its name without extension.
    void SetAppName(const QString& pstrAppname, int pbolNoext);
    // The application's file name (reduced to its file part and stored back); "" for an unnamed application.
    QString GetAppname();
    // The application folder as stored.
    QString GetDirname() const { return m_dirname; }

    // Folder pairs: each Set stores the folder part of a path (with its default when it has none); each Get
    // answers the stored folder, or stores and answers its default when the stored one fails the Get's test.
    void SetLibDir(const QString& pstrNombre);
    QString GetLibDir();
    void SetNewfileDir(const QString& pstrNombre);
    QString GetNewfileDir();
    void SetExampleDir(const QString& pstrNombre);
    QString GetExampleDir();
    void SetTemplateDir(const QString& pstrNombre);
    QString GetTemplateDir();

    // The main window's caption for an application path on a window widthTwips wide.
    static QString captionText(const QString& pstrAppname, int widthTwips);

    // The keys of the main window in the order in which they are read and written.
    static const QStringList& keys();

private:
    QString m_appname;
    QString m_dirname;
    QString m_libdir;
    QString m_newdir;
    QString m_templatedir;
    QString m_exampledir;
};
