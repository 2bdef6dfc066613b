/*
 * Builds the timing dialog for an animated tile from the tile's current values and writes them
 * back only when OK is pressed. The constructor clamps the values into what the controls can show:
 * speed at most 70, each wait at most 65535. It also ties the slider to its number label. accept
 * reads every control back into the tile before closing, so Cancel leaves the tile as it was. The
 * help button calls the given help function with the topic name, and does nothing if no function
 * was given.
 */
#include "dialogs/AnimPropertiesDialog.h"

#include "level/AnimTile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tsl {

namespace {

// The waits are stored in 16 bits.
constexpr int kMaxWait = 65535;

// A text field showing the value capped at 65535, with a validator that takes only whole numbers
// from 0 to 65535. For example, a stored 70000 shows as 65535. The validator is parented to the
// field, so it goes with it.
QLineEdit* numberField(std::uint32_t value, const char* tooltip, QWidget* parent)
{
    auto* field = new QLineEdit(QString::number(std::min<std::uint32_t>(value, kMaxWait)), parent);
    field->setValidator(new QIntValidator(0, kMaxWait, field));
    field->setToolTip(QString::fromLatin1(tooltip));
    return field;
}

std::uint32_t fieldValue(const QLineEdit* field)
{
    // An emptied field counts as 0; the validator keeps anything else in range.
    return std::min<std::uint32_t>(field->text().toUInt(), kMaxWait);
}

} // namespace

AnimPropertiesDialog::AnimPropertiesDialog(AnimTile& anim, std::function<void(const std::string&)> showHelp,
                                           QWidget* parent)
    : QDialog(parent), anim_(anim)
{
    setWindowTitle(QStringLiteral("Animation properties"));

    // The slider runs from 0 to 70 with a tick every 2. A tile speed above 70 is shown as 70 and,
    // once OK is pressed, saved as 70.
    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setRange(0, 70);
    speed_->setTickInterval(2);
    speed_->setTickPosition(QSlider::TicksBelow);
    speed_->setMinimumWidth(210);
    speed_->setValue(std::min<int>(anim.speed, 70));
    speed_->setToolTip(QStringLiteral("Animation speed (in frames per second)"));
    // The label starts at the slider's clamped value and follows each move of the slider. Its
    // minimum width fits three digits, so the row does not shift as the number changes.
    speedValue_ = new QLabel(QString::number(speed_->value()), this);
    speedValue_->setMinimumWidth(speedValue_->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    connect(speed_, &QSlider::valueChanged, speedValue_, [this](int value) { speedValue_->setNum(value); });
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(speed_, 1);
    speedRow->addWidget(speedValue_);
    speedRow->addWidget(new QLabel(QStringLiteral("fps"), this));

    pingPong_ = new QCheckBox(QStringLiteral("Ping-Pong animation"), this);
    pingPong_->setChecked(anim.pingPong);
    pingPong_->setToolTip(QStringLiteral("Play animation in Ping-Pong order"));
    wait_ = numberField(anim.wait, "Time (in frames) to wait between animation cycles", this);
    randomAdder_ = numberField(anim.randomAdder, "Random time to add to wait interval", this);
    // All three waits get fields whether or not ping-pong is on; the ping-pong wait is dropped
    // only in accept.
    pingPongWait_ = numberField(anim.pingPongWait, "Time to wait between Ping-Pong cycles", this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Speed"), speedRow);
    form->addRow(pingPong_);
    form->addRow(QStringLiteral("Frames to wait between two animation cycles"), wait_);
    form->addRow(QStringLiteral("Random adder amplitude for frame wait"), randomAdder_);
    form->addRow(QStringLiteral("Frame wait interval between Ping-Pong cycle"), pingPongWait_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help..."), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AnimPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnimPropertiesDialog::reject);
    // showHelp is captured by value; an empty function makes the button do nothing.
    connect(help, &QPushButton::clicked, this, [showHelp] {
        if (showHelp)
            showHelp("atProperties");
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void AnimPropertiesDialog::accept()
{
    // The value fits the byte because the slider tops out at 70.
    anim_.speed = std::uint8_t(speed_->value());
    anim_.pingPong = pingPong_->isChecked();
    // fieldValue turns an emptied field into 0 and caps any text at 65535.
    anim_.wait = fieldValue(wait_);
    anim_.randomAdder = fieldValue(randomAdder_);
    // Without ping-pong there is no backward pass to wait for.
    anim_.pingPongWait = anim_.pingPong ? fieldValue(pingPongWait_) : 0;
    // Called last, so the tile already holds the new values when the dialog reports Accepted.
    QDialog::accept();
}

} // namespace tsl
