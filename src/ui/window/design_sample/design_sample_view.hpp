// The design sample page's data for its QML page: the pure builder's page as
// maps, rebuilt whenever the window's palette changes.
#pragma once

#include <QObject>
#include <QVariantMap>

#include "appearance/appearance.hpp"

namespace window {

class DesignSampleView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap page READ page NOTIFY page_changed)

public:
    // Built at once with `palette`, so the page's first layout has its data.
    DesignSampleView(const appearance::Palette& palette, QObject* parent);

    void set_palette(const appearance::Palette& palette);
    const QVariantMap& page() const { return page_; }

signals:
    void page_changed();

private:
    QVariantMap page_;
};

}  // namespace window
