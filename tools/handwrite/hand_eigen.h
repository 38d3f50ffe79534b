// Eigenvalues and eigenvectors of a symmetric matrix (Householder tridiagonalisation, then
// implicit QL), written for the dictionary builder's discriminant analysis.
#pragma once
#include <vector>

// a: n x n row-major, symmetric; replaced by the eigenvectors, one per row, in order of
// decreasing eigenvalue, which are returned.
std::vector<double> hand_symmetric_eigen(std::vector<double>& a, int n);
