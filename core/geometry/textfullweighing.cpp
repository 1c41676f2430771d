/*
 * A thread-local flag: each guard sets it and restores the prior value on destruction, so guards
 * nest.
 */
#include "core/geometry/textfullweighing.h"

namespace {

thread_local bool t_fullWeighing = false;

} // namespace

ShapeTextFullWeighing::ShapeTextFullWeighing() : m_outer(t_fullWeighing)
{
    t_fullWeighing = true;
}

ShapeTextFullWeighing::~ShapeTextFullWeighing()
{
    t_fullWeighing = m_outer;
}

bool ShapeTextFullWeighing::active()
{
    return t_fullWeighing;
}
