#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include "shell/qtspanish.h"

namespace {

TEST(QtSpanish, QtsOwnTextsSpeakSpanishWhenTheTranslationIsInstalled) {
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "Qt's Spanish translation is not installed: " << file.toStdString();
    const QLocale before;
    QObject owner;
    QTranslator* translator = qtspanish::install(&owner);
    const QLocale locale;
    QLocale::setDefault(before);
    EXPECT_EQ(locale.language(), QLocale::Spanish);
    ASSERT_NE(translator, nullptr);
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QString cancel = box.button(QDialogButtonBox::Cancel)->text();
    QString save = box.button(QDialogButtonBox::Save)->text();
    // The kind the file dialog lists beside a folder's name, which Qt's translation leaves out.
    const QString folder = QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath()));
    QCoreApplication::removeTranslator(translator);
    EXPECT_EQ(cancel.remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(save.remove(QLatin1Char('&')), QStringLiteral("Guardar"));
    EXPECT_EQ(folder, QStringLiteral("Carpeta"));
    // Without it the same buttons are in English again: nothing else of the test program changed.
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}

}  // namespace
