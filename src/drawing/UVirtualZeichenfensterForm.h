#pragma once
// A drawing window without a desktop behind it: no frame, so its outer size is its client size, which
// is its paint box's. The headless Qt window and the tests' fake share this.

#include "drawing/UZeichenfensterForm.h"

#include <string>

namespace qor {

class TVirtualZeichenfensterForm : public TZeichenfensterForm {
public:
    std::int32_t Left() const override { return left_; }
    std::int32_t Top() const override { return top_; }
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    // A new size reaches the paint box first, then FormResize.
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    bool Visible() const override { return visible_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }

protected:
    // The paint box is made by the derived class at the initial size.
    TVirtualZeichenfensterForm() = default;
    virtual void ResizePaintBox(std::int32_t width, std::int32_t height) = 0;

private:
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t width_ = kInitialWidth;
    std::int32_t height_ = kInitialHeight;
    std::string caption_ = "Zeichenfenster";
    bool visible_ = false;
};

} // namespace qor
