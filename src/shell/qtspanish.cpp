#include "shell/qtspanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qtspanish {

namespace {

// The few texts of Qt 6 that its Spanish translation leaves out: the kinds the file dialog lists beside the names
// (the translation still has them under the context Qt 5 used).
class MissingTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        (void)disambiguation;
        (void)n;
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        if (qstrcmp(sourceText, "Folder") == 0) return QStringLiteral("Carpeta");
        if (qstrcmp(sourceText, "File Folder") == 0) return QStringLiteral("Carpeta de archivos");
        if (qstrcmp(sourceText, "Drive") == 0) return QStringLiteral("Unidad");
        return QString();
    }
};

}  // namespace

QTranslator* install(QObject* owner) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QCoreApplication::installTranslator(new MissingTexts(owner));
    auto* translator = new QTranslator(owner);
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace qtspanish
