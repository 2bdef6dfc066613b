#pragma once
// The timing of one animated tile: speed, ping-pong order and the three
// waits. OK writes all five values back to the tile; Cancel changes nothing.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace tsl {

class AnimTile;

class AnimPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    AnimPropertiesDialog(AnimTile& anim, std::function<void(const std::string&)> showHelp,
                         QWidget* parent = nullptr);

    QSlider* speedSlider() const { return speed_; }
    QLabel* speedLabel() const { return speedValue_; }
    QCheckBox* pingPongBox() const { return pingPong_; }
    QLineEdit* waitField() const { return wait_; }
    QLineEdit* randomAdderField() const { return randomAdder_; }
    QLineEdit* pingPongWaitField() const { return pingPongWait_; }

public Q_SLOTS:
    void accept() override;

private:
    AnimTile& anim_;
    QSlider* speed_ = nullptr;
    QLabel* speedValue_ = nullptr;
    QCheckBox* pingPong_ = nullptr;
    QLineEdit* wait_ = nullptr;
    QLineEdit* randomAdder_ = nullptr;
    QLineEdit* pingPongWait_ = nullptr;
};

} // namespace tsl
