#pragma once
// What the settings sheets share: the row engine they build on, and the record reads and writes they make
// through the document store. Every write names only the fields it sets; the others are written empty, which
// the store's merge rule keeps as they are.
#include <QMap>
#include <QString>
#include <QStringList>

class FormpropLogic;

namespace sheet {

class SettingsSheet {
public:
    explicit SettingsSheet(FormpropLogic& logic) : m_p(logic) {}
    virtual ~SettingsSheet() = default;
    SettingsSheet(const SettingsSheet&) = delete;
    SettingsSheet& operator=(const SettingsSheet&) = delete;

protected:
    void add(const QString& kind, const QString& alias, const QString& description);
    QString read(const QString& kind, const QString& alias, const QString& request = QString());
    void assign(const QString& kind, const QString& alias, const QString& value);
    // Uncovers the sheet and starts it with a title.
    void start(const QString& title);

    FormpropLogic& m_p;
};

// The fields of a record (its whole field list split at "|"), padded with empty fields to at least count.
QStringList recordFields(const QString& key, int count);
// Field n of a list; "" beyond its end.
QString at(const QStringList& fields, int n);
// A field list holding the given fields and empty ones in between, for a merge write.
QString fieldList(const QMap<int, QString>& fields);
// Merge-writes the given fields into a record.
void writeFields(const QString& key, const QMap<int, QString>& fields);
// Whether the block (";TSK" and three digits) holds one of the display functions' calls.
bool usesDisplay(const QString& block);
// A number's whole value as decimal text ("" reads 0).
QString wholeText(const QString& text);
// Two upper-case hexadecimal digits of a number's whole value (the last two of a longer text).
QString hexByte(const QString& text);

}  // namespace sheet
