#pragma once

#include <QQuickItem>

// Marks an area of a window in which clicks leave the text focus where it is (the chat composer's area).
// It draws nothing and takes no input; lay it over the area it protects. A zone protects while it exists and
// is shown in its window.
class KeyboardSafeZone : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardSafeZone(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
};
