/*
 * Turns the flat Mods page's rows into QML maps, in page order, converting each UTF-8 string to a
 * QString.
 */
#include "window_kit/flat_mods_rows.hpp"

#include <QVariantMap>

namespace window_kit {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QVariantList flat_mods_row_maps(const launcher_view::FlatModsPage& page) {
    QVariantList rows;
    // The keys are the names QML looks up, so a rename must be made there too. A row without a
    // port gets an empty string, and portOk is passed on separately.
    for (const auto& row : page.rows)
        rows.append(QVariantMap{{"id", q(row.id)},
                                {"project", q(row.project)},
                                {"title", q(row.title)},
                                {"description", q(row.description)},
                                {"author", q(row.author)},
                                {"installId", q(row.install_id)},
                                {"installLabel", q(row.install_label)},
                                {"port", row.port ? q(*row.port) : QString()},
                                {"portOk", row.port_ok}});
    return rows;
}

}  // namespace window_kit
