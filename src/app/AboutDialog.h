#pragma once
// The About box (dialog 100, "About Fennick").
#include <QDialog>

namespace tsl {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace tsl
