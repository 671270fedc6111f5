// The least-squares line through points that arrive one at a time. Only running sums are kept.

#pragma once

namespace quorio {

/// y = A x + B.
struct LineCoefficients {
    double A;
    double B;
};

class TLinearRegression {
public:
    void ResetValues() { *this = {}; }
    void NextValue(double x, double y);

    /// NaN for both when there is no such line: without points, or when all share one x.
    LineCoefficients GetLineCoefficients() const;

    /// Pearson's, from -1 to 1. NaN for fewer than two points; 1 when all share one x or one y.
    double CorrelationCoefficient() const;

private:
    /// The count times the covariance of two quantities.
    double Scatter(double sumOfProducts, double sumA, double sumB) const {
        return sumOfProducts - sumA * sumB / FCount;
    }

    int FCount = 0;
    double FSumX = 0;
    double FSumXSquared = 0;
    double FSumY = 0;
    double FSumYSquared = 0;
    double FSumXY = 0;
};

}  // namespace quorio
