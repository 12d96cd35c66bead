// A test double for the object kinds: an axis-aligned box with a type code of choice, stored as
// the common record plus its two corners. Page and list tests use it while the real kinds are not
// needed; a group-like fake nests children through ChildList.
#pragma once

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/element.h"

#include <memory>

namespace korvo::test {

class FakeElement : public TElement {
public:
    explicit FakeElement(std::uint8_t typeCode = tcRect, TPointF a = {}, TPointF b = {10, 10})
        : a_(a), b_(b) {
        TypeCode = typeCode;
    }

    HitRegion GetHitRegion(Canvas& canvas, bool) override {
        return HitRegion::FromRect(
            canvas.LogicalToDevice(RoundRect(NormalizeRectF({a_.X, a_.Y, b_.X, b_.Y}))));
    }
    void Draw(Canvas&) override { ++drawCount; }
    // Only moves; the other edits leave the fake as it is.
    void Transform(const PointMap& map) override {
        if (map.GetKind() == PointMap::Kind::Move) {
            a_ = map(a_);
            b_ = map(b_);
        }
    }
    TRectF GetBounds(Canvas*) override { return NormalizeRectF({a_.X, a_.Y, b_.X, b_.Y}); }
    TRect GetScreenRect(Canvas& canvas) override {
        TRect r = RoundRect(GetBounds(nullptr));
        return canvas.LogicalToDevice(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
    }
    void GetNodes(TPointRefs& nodes) override {
        nodes.push_back(&a_);
        nodes.push_back(&b_);
    }
    void SaveToStream(StreamWriter& out) const override {
        SaveCommonRecord(out);
        out.WritePoint(a_);
        out.WritePoint(b_);
    }
    void LoadFromStream(StreamReader& in) override {
        LoadCommonRecord(in);
        a_ = in.ReadPoint();
        b_ = in.ReadPoint();
    }
    TPointF GetReferencePoint() override { return a_; }
    void SetSelected(bool s) override {
        TElement::SetSelected(s);
        for (auto& c : children) {
            c->SetSelected(s);
        }
    }
    void SetBackground(bool b) override {
        TElement::SetBackground(b);
        for (auto& c : children) {
            c->SetBackground(b);
        }
    }
    TElementList* ChildList() override { return nestsChildren ? &children : nullptr; }

    using TElement::LoadCommonRecord;
    using TElement::SaveCommonRecord;

    TElementList children;
    bool nestsChildren = false;
    int drawCount = 0;

private:
    TPointF a_;
    TPointF b_;
};

// A fake that nests children the way a group does (type code 6).
inline std::unique_ptr<FakeElement> MakeFakeGroup() {
    auto g = std::make_unique<FakeElement>(tcGroup);
    g->nestsChildren = true;
    return g;
}

} // namespace korvo::test
