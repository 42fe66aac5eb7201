#pragma once
// The information window: the program's name and version with a button that closes it. The main
// window shows it without a border for two seconds at start, and with a normal border on request.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qor {

inline constexpr char kProgramName[] = "QOR";
inline constexpr char kVersionText[] = "Version 1.5.9 ";

class TFInformation : public QDialog {
    Q_OBJECT
public:
    explicit TFInformation(QWidget* parent = nullptr);

    // Without border and on top, centred on the given window (the start).
    void ShowSplash(const QWidget* centreOn);
    // With a normal border (the menu item and the help panel's surprise).
    void ShowNormal();

    QPushButton* CloseButton() const { return closeButton_; }

private:
    void CentreOn(const QWidget* window);

    QPushButton* closeButton_;
};

} // namespace qor
