/*
 * Carries an outcome as one of two alternatives in a variant, index 0 for left and index 1 for
 * right. The factories choose the side, and fold() passes the held value to the callable for that
 * side and returns its result.
 */
#pragma once

#include <utility>
#include <variant>

namespace mirvale {

// Holds either a failure or a success value, never both; taken apart with fold().
template<class L, class R>
class Either
{
public:
    // Choosing by index instead of by type keeps the sides apart even when L and R are the same
    // type.
    static Either left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
    static Either right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

    [[nodiscard]] bool isLeft() const { return m_value.index() == 0; }
    [[nodiscard]] bool isRight() const { return m_value.index() == 1; }
    // Throws std::bad_variant_access when the other side is held, so check isLeft() first or use
    // fold().
    [[nodiscard]] const L &leftValue() const { return std::get<0>(m_value); }
    [[nodiscard]] const R &rightValue() const { return std::get<1>(m_value); }

    template<class OnLeft, class OnRight>
    auto fold(OnLeft onLeft, OnRight onRight) const
    {
        // Only one callable runs, but both results must convert to one common type.
        return isLeft() ? onLeft(leftValue()) : onRight(rightValue());
    }

    bool operator==(const Either &) const = default;

private:
    template<std::size_t I, class V>
    Either(std::in_place_index_t<I> tag, V &&value)
        : m_value(tag, std::forward<V>(value))
    {
    }
    std::variant<L, R> m_value;
};

} // namespace mirvale
