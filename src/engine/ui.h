#pragma once
// The basic controls: Image, Text, Button and EventTrigger.

#include <SDL.h>

#include <string>

#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/registry.h"

namespace engine {

class Image : public Graphic {
public:
    Picture picture;
    bool preserveAspect = false;

    static void reflect(Reflect<Image>& r);
    void draw(Renderer& r) override;
    void neededPictures(std::vector<PictureRequest>& out, float pixelsPerUnit) const override;
    // Sizes the rectangle to the picture's own size.
    void setNativeSize();
    void setPicture(const std::string& name) { picture.name = name; }
};

class Text : public Graphic {
public:
    enum Align { Left = 0, Center = 1, Right = 2 };
    std::string text;
    float fontSize = 60;  // canvas units
    int align = Center;
    bool bold = false;
    // Shrinks the font so that the text fits its rectangle, wrapping where its height allows,
    // down to kMinFontSize (a text authored smaller stays at its size).
    bool fit = true;
    // 14 px on a 540 x 960 screen: the least a player reads comfortably.
    static constexpr float kMinFontSize = 28;
    // Shown in the player's language; off for what reads the same in all of them (a name).
    bool translate = true;

    Text() { raycastTarget = false; }
    ~Text() override;
    static void reflect(Reflect<Text>& r);
    void draw(Renderer& r) override;
    void setText(const std::string& t) { text = t; }
    // What the player reads: the text in the player's language.
    std::string shownText() const;
    // As last drawn: the font size once fitted, and the drawn lines' box (canvas units, before
    // the object's scale); zero before the first draw.
    float drawnFontSize() const { return drawnFontSize_; }
    Vec2 drawnSize() const { return {texW_, texH_}; }
    // As last drawn: whether the lines went past the rectangle at the smallest size allowed.
    bool overflowed() const { return overflowed_; }
    // The catalogue's generation when last drawn: a language switch shows on the next draw.
    unsigned drawnGeneration() const { return drawnGeneration_; }

private:
    SDL_Texture* texture_ = nullptr;
    unsigned textureGeneration_ = 0;  // the renderer's, when texture_ was made
    std::string cachedKey_;
    float texW_ = 0, texH_ = 0;
    float drawnFontSize_ = 0;
    bool overflowed_ = false;
    unsigned drawnGeneration_ = ~0u;
};

class Button : public Component, public PointerHandler {
public:
    Event onClick;
    bool interactable = true;
    // Pressed feedback: the button shrinks a little while held.
    float pressedScale = 0.94f;

    static void reflect(Reflect<Button>& r);
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onDisable() override;

private:
    bool pressed_ = false;
    Vec3 restScale_;
};

// Press, release, drag and click notifications of a control, each with its authored int.
class EventTrigger : public Component, public PointerHandler {
public:
    Event onPointerDownEvent, onPointerUpEvent, onClickEvent, onBeginDragEvent, onDragEvent, onEndDragEvent;
    // A drag that ends on the control it began on is also a click of it; a piece that is
    // dragged sets this false, so that one dropped where it was pressed is not also tapped.
    bool clickAfterDrag = true;

    static void reflect(Reflect<EventTrigger>& r);
    void onPointerDown(const PointerEvent&) override {
        dragged_ = false;
        onPointerDownEvent.fire();
    }
    void onPointerUp(const PointerEvent&) override { onPointerUpEvent.fire(); }
    void onPointerClick(const PointerEvent&) override {
        if (clickAfterDrag || !dragged_) onClickEvent.fire();
    }
    bool handlesDrag() const override {
        return !onBeginDragEvent.empty() || !onDragEvent.empty() || !onEndDragEvent.empty();
    }
    void onBeginDrag(const PointerEvent&) override {
        dragged_ = true;
        onBeginDragEvent.fire();
    }
    void onDrag(const PointerEvent&) override { onDragEvent.fire(); }
    void onEndDrag(const PointerEvent&) override { onEndDragEvent.fire(); }

private:
    bool dragged_ = false;  // this press became a drag
};

}  // namespace engine
