#pragma once
// The registry of the rows of the sheet being built (Registrocontroles): one text that sheets may read, holding
// per kind a counter entry KIND "=" NN ";" (the index the next row of that kind gets) and per row an entry
// NN "=" KIND "." alias ";", in the order the rows were added. Indices count per kind from 00 to 99.
#include <QHash>
#include <QString>

class ControlRegistry {
public:
    static constexpr int kMaxRows = 100;

    const QString& text() const { return m_text; }
    void clear() {
        m_text.clear();
        m_counts.clear();
    }

    // Registers a row and answers its index within its kind; an empty alias becomes "NoAlias" (also in the
    // caller's text). Answers -1 and registers nothing when the kind holds kMaxRows rows already.
    int add(const QString& kind, QString& alias);
    // The number of rows of a kind added so far.
    int count(const QString& kind) const;
    // The index of the first row of that kind registered under alias; -1 when there is none.
    int find(const QString& kind, const QString& alias) const;
    // The alias of the row of that kind and index; "" when there is none.
    QString aliasOf(const QString& kind, int index) const;

private:
    // Position (from 0) of the two counter digits of a kind, or -1.
    int counterAt(const QString& kind) const;

    QString m_text;
    QHash<QString, int> m_counts;  // rows per kind (the counter text stops at two digits)
};
