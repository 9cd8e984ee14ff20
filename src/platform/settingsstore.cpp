#include "platform/settingsstore.h"

#include <QEvent>
#include <QSettings>

#include <memory>
#include <mutex>

namespace settingsstore {
namespace {

const QString kOrganization = QStringLiteral("Quorvane");
const QString kProgram = QStringLiteral("Varnok");

QString fullKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// QSettings writes itself at the next pass of its thread's event loop after a change; here the store alone decides
// when the file is written (and the object is only touched under the store's lock).
class KeptSettings final : public QSettings {
public:
    KeptSettings() : QSettings(QSettings::UserScope, kOrganization, kProgram) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) return true;
        return QSettings::event(event);
    }
};

class Store {
public:
    QString get(const QString& key, const QString& deflt) {
        const std::lock_guard lock(m_mutex);
        const QVariant value = current().value(key);
        return value.isValid() ? value.toString() : deflt;
    }

    bool has(const QString& key) {
        const std::lock_guard lock(m_mutex);
        return current().contains(key);
    }

    void save(const QString& key, const QString& value, bool held) {
        {
            const std::lock_guard lock(m_mutex);
            QSettings& s = current();
            // A text stored already costs no write: a window that saves every setting it has writes only what changed.
            const QVariant stored = s.value(key);
            if (stored.typeId() == QMetaType::QString && stored.toString() == value) return;
            s.setValue(key, value);
            m_waiting = true;
        }
        if (!held) write();
    }

    // Writes the saves waiting, if any.
    void write() {
        WriteWatch watch;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_waiting) return;
            settings().sync();
            m_waiting = false;
            watch = m_watch;
        }
        if (watch) watch();
    }

    WriteWatch swapWatch(WriteWatch watch) {
        const std::lock_guard lock(m_mutex);
        std::swap(watch, m_watch);
        return watch;
    }

private:
    QSettings& settings() {
        if (!m_settings) m_settings = std::make_unique<KeptSettings>();
        return *m_settings;
    }

    // The settings with what other writers put in the file since taken up: without saves waiting, a sync only reads
    // the file again when it changed.
    QSettings& current() {
        QSettings& s = settings();
        if (!m_waiting) s.sync();
        return s;
    }

    std::mutex m_mutex;
    std::unique_ptr<KeptSettings> m_settings;
    bool m_waiting = false;  // saves not yet written to disk
    WriteWatch m_watch;
};

Store& store() {
    static Store s;
    return s;
}

// The batches the thread has open.
thread_local int t_batches = 0;

}  // namespace

QString GetSetting(const QString& section, const QString& key, const QString& deflt) {
    return store().get(fullKey(section, key), deflt);
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    store().save(fullKey(section, key), value, t_batches > 0);
}

bool hasSetting(const QString& section, const QString& key) { return store().has(fullKey(section, key)); }

Batch::Batch() { ++t_batches; }

Batch::~Batch() {
    if (--t_batches == 0) store().write();
}

WriteWatch watchWrites(WriteWatch watch) { return store().swapWatch(std::move(watch)); }

}  // namespace settingsstore
