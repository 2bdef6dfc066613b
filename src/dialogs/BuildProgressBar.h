#pragma once
// One progress bar of "Building Tile Set", drawn by hand so its text changes
// colour where the bar ends: inside a sunken edge the part done is black with
// white text, the rest the dialog's face colour with black text.
#include <QString>
#include <QWidget>

namespace tsl {

class BuildProgressBar : public QWidget {
    Q_OBJECT
public:
    // Where the text starts inside the edge.
    static constexpr int TextLeft = 4;
    static constexpr int TextTop = 3;

    explicit BuildProgressBar(QWidget* parent = nullptr);

    // value 0 to 1 (more is shown as 1); repaints when either changed.
    void setProgress(double value, const QString& text);
    double value() const { return value_; }
    QString text() const { return text_; }
    // The area inside the sunken edge.
    QRect innerRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
    QString text_;
};

} // namespace tsl
