/*
 * Presents the mods page's rows as a Qt list model, with one role for each value a delegate reads.
 * New rows enter through show(), where move_rows compares them by project to choose between
 * editing and resetting, then by same_row to find the kept rows that need an update. find() works
 * the other way, from an element's id back to its row.
 */
#include "qt_kit/flat_mods_rows.hpp"

#include <utility>

namespace qt_kit {

namespace {

using Row = launcher_view::FlatModsPage::Row;

QString q(const std::string& text) { return QString::fromStdString(text); }

// A field that data() reads must be compared here too: when this returns true, move_rows neither
// copies the new row nor emits dataChanged, so a change in an omitted field alone would stay
// invisible.
bool same_row(const Row& a, const Row& b) {
    return a.id == b.id && a.project == b.project && a.title == b.title && a.description == b.description &&
           a.author == b.author && a.install_id == b.install_id && a.install_label == b.install_label &&
           a.install_word == b.install_word && a.install_button == b.install_button &&
           a.rating == b.rating && a.icon == b.icon && a.initial == b.initial &&
           a.verdict == b.verdict && a.tone == b.tone && a.reason == b.reason && a.detail == b.detail &&
           a.page_id == b.page_id && a.page_url == b.page_url && a.trust == b.trust;
}

}  // namespace

QVariant rating_value(const std::optional<launcher_view::RatingLine>& line) {
    // A row without a rating still yields a RatingRecord, so delegates get the same type either
    // way.
    if (!line) return QVariant::fromValue(RatingRecord{});
    return QVariant::fromValue(RatingRecord{.shown = true, .lit = line->lit, .text = q(line->text), .rated = line->rated});
}

int FlatModsRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FlatModsRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Element: return q(row.id);
    case Project: return q(row.project);
    case Title: return q(row.title);
    case Description: return q(row.description);
    case Author: return q(row.author);
    case InstallId: return q(row.install_id);
    case InstallLabel: return q(row.install_label);
    // A missing word reaches QML as an empty string, so delegates can't tell absent from empty.
    case InstallWord: return row.install_word ? q(*row.install_word) : QString();
    case InstallButton: return row.install_button;
    case Rating: return rating_value(row.rating);
    case Icon: return picture_address(row.icon);
    case Initial: return q(row.initial);
    case Verdict: return q(row.verdict);
    case Tone: return row.tone;
    case Reason: return row.reason ? q(*row.reason) : QString();
    case Detail: return q(row.detail);
    case PageId: return q(row.page_id);
    case PageUrl: return q(row.page_url);
    case Trust: return row.trust ? q(*row.trust) : QString();
    default: return {};
    }
}

QHash<int, QByteArray> FlatModsRowModel::roleNames() const {
    return {{Element, "element"},         {Project, "project"},  {Title, "title"},
            {Description, "description"}, {Author, "author"},    {InstallId, "installId"},
            {InstallLabel, "installLabel"}, {InstallWord, "installWord"}, {InstallButton, "installButton"},
            {Rating, "rating"},
            {Icon, "icon"},      {Initial, "initial"}, {Verdict, "verdict"},
            {Tone, "tone"},      {Reason, "reason"}, {Detail, "detail"},
            {PageId, "pageId"},  {PageUrl, "pageUrl"}, {Trust, "trust"}};
}

// A row whose icon file holds a fresh picture differs by the icon's version.
void FlatModsRowModel::show(std::vector<Row> rows) {
    // Rows are matched by position: going from projects A, B, C to A, B removes row 2, while going
    // to A, C mismatches at row 1 and resets the model.
    move_rows(rows_, std::move(rows), [](const Row& a, const Row& b) { return a.project == b.project; }, same_row);
}

int FlatModsRowModel::find(const QString& element) const {
    const std::string wanted = element.toStdString();
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const Row& row = rows_[at];
        // For project "abc", "mods-open-abc" and "mods-port-abc" both lead to its row. The first
        // match wins, and a row without a page id is not matched through that field.
        if (wanted == row.id || wanted == row.install_id || wanted == "mods-open-" + row.project ||
            wanted == "mods-port-" + row.project || (!row.page_id.empty() && wanted == row.page_id))
            return static_cast<int>(at);
    }
    return -1;
}

}  // namespace qt_kit
