// Page jumps, effects and media links of converted objects.
#include "import/flipchart/iwbadaptor.h"

#include "document/bobject.h"
#include "document/bsmartanimation.h"
#include "import/flipchart/flipchartdata.h"
#include "import/flipchart/linkaction.h"
#include "import/flipchart/medialink.h"

#include <QUrl>

namespace PrometheanImport {

namespace {

// The page a jump code leads to from page i of n, or -1 when it leads nowhere from there.
int jumpTarget(qint32 code, int i, int n)
{
    // With n = 4, code 91 leads from page 1 to page 2, while from page 3 it gives -1 because no
    // page follows.
    switch (code) {
    case 260:
        return i > 0 ? 0 : -1;
    // The last page is a target only from another page: with n = 5, page 1 leads to 4, while page
    // 4 itself gives -1, and so does a flipchart of a single page.
    case 261:
        return n >= 2 && i != n - 1 ? n - 1 : -1;
    case 91:
        return i + 1 < n ? i + 1 : -1;
    case 90:
        return i - 1 >= 0 ? i - 1 : -1;
    default:
        return -1;
    }
}

struct Effect
{
    BSmartAnimation::Type type;
    BSmartAnimation::Direction direction;
};

// The kind is tested before the code, since each kind has its own set of codes. A kind or code
// without a match falls through to NoType with NoDirection.
Effect effectOf(int kind, qint32 code)
{
    using A = BSmartAnimation;
    if (kind == FlyOutKind) {
        static const A::Direction directions[] = {A::TopLeft,    A::Top,     A::TopRight,
                                                  A::LeftEdge,   A::TopEdge, A::Right,
                                                  A::BottomLeft, A::Bottom,  A::BottomRight};
        // The bounds keep the index inside the nine directions: 335 gives index 0, TopLeft, and
        // 343 gives index 8, BottomRight.
        if (code >= 335 && code <= 343)
            return {A::FlyOut, directions[code - 335]};
    } else if (kind == EffectKind) {
        switch (code) {
        case 3:
        case 4:
            return {A::FadeOut, A::NoDirection};
        case 5:
            return {A::FadeIn, A::NoDirection};
        case 15:
            return {A::AxisFlip, A::MiddleHorizontal};
        case 16:
            return {A::AxisFlip, A::MiddleVertical};
        default:
            break;
        }
    }
    return {A::NoType, A::NoDirection};
}

} // namespace

// A page jump becomes a hyperlink and ends there; the two effect kinds become a click animation
// instead. Any other kind leaves the object as it is.
void IWBAdaptor::applyAction(int pageIndex, int pageCount, const Item &item, BObject *object)
{
    if (!item.action || !object)
        return;
    const LinkAction &action = *item.action;
    const int kind = action.vertex ? action.vertex->kind() : 0;
    if (kind == PageJumpKind) {
        // A negative target means that the jump leads nowhere from this page, and then no
        // hyperlink is set.
        const int target = jumpTarget(action.actionCode, pageIndex, pageCount);
        if (target >= 0)
            object->setHyperlink(QStringLiteral("pos://") + object->objectId() + QLatin1Char(',') +
                                 borderId(quint32(target)) + QStringLiteral(",1"));
        return;
    }
    if (kind != FlyOutKind && kind != EffectKind)
        return;
    // The animation has to exist before its parameters can be set, and the pointer is still tested
    // before use. An unmatched effect code also gets this far and sets NoType.
    object->ensureSmartAnimation();
    if (BSmartAnimation *animation = object->smartAnimation()) {
        const Effect effect = effectOf(kind, action.effectCode);
        animation->setParameters(effect.type, effect.direction, BSmartAnimation::Normal,
                                 BSmartAnimation::None, BSmartAnimation::Click);
    }
}

// A resource beginning with "http:" is linked as it stands and comes before the attached file,
// which is looked at only when that test fails.
void IWBAdaptor::applyMediaLink(const Item &item, BObject *object)
{
    if (!item.mediaLink || !object)
        return;
    const MediaLink &link = *item.mediaLink;
    if (link.resource.startsWith(QLatin1String("http:"))) {
        object->setHyperlink(link.resource);
        return;
    }
    // The suffix of localFile comes from text stored in the flipchart, so the name has to pass the
    // entry-name check before a path is built from it.
    if (link.localFile.isEmpty() || !FlipchartData::isSafeEntryName(link.localFile))
        return;
    const QString path = rawFilePath(link.localFile);
    if (!path.isEmpty())
        object->setHyperlink(QUrl::fromLocalFile(path).toString());
}

} // namespace PrometheanImport
