#include "window/home/mod_tab_rows.hpp"

#include <utility>

#include <QVariantMap>

namespace window {

namespace {

constexpr int mod_role = Qt::UserRole + 1;

QString key_of(const QVariant& row) { return row.toMap().value(QStringLiteral("key")).toString(); }

}  // namespace

int ModTabRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ModTabRows::data(const QModelIndex& index, int role) const {
    if (role != mod_role || !index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    return rows_[index.row()];
}

QHash<int, QByteArray> ModTabRows::roleNames() const { return {{mod_role, "mod"}}; }

void ModTabRows::show(QVariantList rows) {
    move_rows(rows_, std::move(rows), [](const QVariant& a, const QVariant& b) { return key_of(a) == key_of(b); });
}

int ModTabRows::find(const QString& element) const {
    for (qsizetype at = 0; at < rows_.size(); ++at) {
        const auto row = rows_[at].toMap();
        const auto key = row.value(QStringLiteral("key")).toString();
        const auto update = row.value(QStringLiteral("updateId")).toString();
        if (element == key || element.startsWith(key + QLatin1Char('-')) ||
            element == row.value(QStringLiteral("switchId")).toString() || (!update.isEmpty() && element == update))
            return static_cast<int>(at);
        // A native mod's own controls.
        if (row.value(QStringLiteral("nativeControls")).toBool())
            for (const auto* name : {"nativeSwitchId", "nativeRemoveId", "githubId", "sourceId"})
                if (element == row.value(QString::fromLatin1(name)).toString()) return static_cast<int>(at);
    }
    return -1;
}

}  // namespace window
