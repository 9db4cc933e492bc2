// One note on the desktop: a frameless yellow window with its text box, the
// '?' image, the link label and the size grip. It reads its file when it
// loads and writes it back when it unloads.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "platform/forms.h"

namespace tb {

class Shangle;

// Where the note that loaded last stood; the next note without a place of
// its own cascades from here.
extern std::int32_t lastNoteLeft;
extern std::int32_t lastNoteTop;

class frmNote : public platform::Form {
public:
    frmNote();

    QString Id;        // file name in the notes folder; empty once deleted
    bool mIsUp = false; // rolled up into a strip

    void GetSettings();
    void SaveSettings();
    void Toggle();
    void GetRandomLabel();

    platform::TextBox* txtNote;
    platform::Image* Image1;
    platform::Label* Label1;
    Shangle* Shangle1;

    // Remembered geometry, for the program's own checks and tests.
    struct Remembered {
        std::int32_t noteLeft, noteTop, clientWidth, clientHeight, stripWidth;
    };
    Remembered remembered() const {
        return {noteLeft, noteTop, clientWidth, clientHeight, stripWidth};
    }

    // The strip's height for the text box's current font size.
    double stripHeight() const;

protected:
    void OnLoad() override;
    void OnResize() override;
    void OnUnload() override;
    void OnMouseDown(int button, double x, double y) override;
    void OnMouseMove() override;

private:
    void labelClicked();
    void rollUpSteps();
    void unrollSteps();
    void resizeUnrolled();
    void resizeRolledUp();
    QString filePath() const;

    std::int32_t noteLeft = 0;
    std::int32_t noteTop = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t stripWidth = 0;

    // The text as the file held it; written back unchanged while the user
    // has not changed the text, so bytes the display cannot show survive.
    std::string loadedBytes_;
    QString loadedText_;
    bool haveLoadedText_ = false;
};

} // namespace tb
