/*
 * Behaves as a closed serial link: both control calls go through answer(), which looks at the word
 * alone, and the setters drop their values, so the boxes read 0 whatever was set.
 */
#include "ports/commport.h"

namespace {

class NullComm final : public CommPort {
public:
    QString Commcontrol(const QString& word, const QString&, QObject*) override { return answer(word); }
    QString Modbuscontrol(const QString& word, const QString&, QObject*, const QString&) override {
        return answer(word);
    }
    QString AdminPuerto(const QString&, int) override { return {}; }
    void AdminCommenu(const QString&, int) override {}
    void Instaladriver(const QString&) override {}
    int Checkrts() override { return 0; }
    void setCheckrts(int) override {}
    int Checkdtr() override { return 0; }
    void setCheckdtr(int) override {}

private:
    // The match is exact and case-sensitive: "ESTADO" gives "CERRADO", while "estado" gives an
    // empty text.
    static QString answer(const QString& word) {
        if (word == QLatin1String("ESTADO")) return QStringLiteral("CERRADO");
        if (word == QLatin1String("BREAKSTAT")) return QStringLiteral("0");
        return {};
    }
};

}  // namespace

CommPort& CommPort::nullImpl() {
    static NullComm impl;
    return impl;
}
