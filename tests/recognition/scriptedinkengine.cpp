/*
 * Routes engine creation to small adapters that read the test's script at call time and log into
 * its lists, so script changes reach engines already made.
 */
#include "scriptedinkengine.h"

namespace {

class Engine : public InkEngine
{
public:
    explicit Engine(ScriptedInkEngine *owner) : m_owner(owner) {}

    QStringList recognizers() override { return m_owner->script.recognizers; }
    bool open(const QString &name) override
    {
        if (m_owner->script.refusedContexts.contains(name))
            return false;
        m_owner->opened << name;
        return true;
    }
    Result recognize(const QList<InkStroke> &strokes) override
    {
        m_owner->received << strokes;
        return m_owner->script.answer;
    }

private:
    // Not owned: an engine must not be used once its ScriptedInkEngine is destroyed.
    ScriptedInkEngine *m_owner;
};

} // namespace

ScriptedInkEngine::ScriptedInkEngine()
{
    m_previous = InkEngine::setFactory([this] {
        ++enginesMade;
        return std::unique_ptr<InkEngine>(new Engine(this));
    });
}

ScriptedInkEngine::~ScriptedInkEngine()
{
    InkEngine::setFactory(m_previous);
}
