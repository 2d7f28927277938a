--TEST--
matrices: the PDF convention, concatenation order, inverse, rotation, multiplication (table of expected values)
--FILE--
<?php
function m($m) {
    $f = [];
    foreach (['a', 'b', 'c', 'd', 'h', 'v'] as $k) {
        $x = call_user_func("qvx_matrix2d_m_{$k}_get", $m);
        $f[] = abs($x) < 1e-12 ? '0' : rtrim(rtrim(sprintf('%.6f', $x), '0'), '.');
    }
    return '[' . implode(' ', $f) . ']';
}
function p($p) { return sprintf('(%g, %g)', round(qvx_point_x_get($p), 12), round(qvx_point_y_get($p), 12)); }

// x' = a*x + c*y + h, y' = b*x + d*y + v
$t = new_matrix2d(2.0, 0.0, 0.0, 3.0, 10.0, 20.0);
echo p(matrix2d_mult($t, new_point(1.0, 1.0))), "\n";
$shear = new_matrix2d(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
echo p(matrix2d_mult($shear, new_point(1.0, 10.0))), "\n";

// Translate, Scale and Concat apply the given transformation first.
$m = new_matrix2d();
matrix2d_scale($m, 2, 2);
matrix2d_translate($m, 5, 0);
echo m($m), ' ', p(matrix2d_mult($m, new_point(0.0, 0.0))), "\n";
$m = new_matrix2d();
matrix2d_translate($m, 5, 0);
matrix2d_scale($m, 2, 2);
echo m($m), ' ', p(matrix2d_mult($m, new_point(0.0, 0.0))), "\n";
$m = new_matrix2d(1.0, 0.0, 0.0, 1.0, 1.0, 1.0);
matrix2d_concat($m, 0, 1, -1, 0, 0, 0);
echo m($m), "\n";

// Multiply changes the first matrix and returns a copy of it; with itself
// it uses its coefficients from before the call.
$a = new_matrix2d(1.0, 0.0, 0.0, 1.0, 2.0, 3.0);
$r = matrix2d_multiply($a, $a);
echo m($a), ' ', m($r), ' ', var_export(matrix2d_isequals($a, $r), true), "\n";
matrix2d_set($r, 1, 0, 0, 1, 0, 0);
echo m($a), "\n";

// Inverse: a matrix times its inverse is the identity.
$i = matrix2d_inverse($shear);
echo m($i), "\n";
$product = new_matrix2d($shear);
matrix2d_multiply($product, $i);
echo m($product), ' ', var_export(matrix2d_isequals($product, matrix2d_identitymatrix()), true), "\n";

// Rotation: radians, counter-clockwise.
echo p(matrix2d_mult(matrix2d_rotationmatrix(M_PI / 2), new_point(1.0, 0.0))), "\n";
echo m(matrix2d_rotationmatrix(M_PI)), "\n";
echo m(matrix2d_zeromatrix()), ' ', m(matrix2d_identitymatrix()), "\n";

// Equality is exact.
var_dump(matrix2d_isequals(new_matrix2d(0.1 + 0.2), new_matrix2d(0.3)),
    matrix2d_isnotequals(new_matrix2d(0.1 + 0.2), new_matrix2d(0.3)));
--EXPECT--
(12, 23)
(36, 48)
[2 0 0 2 10 0] (10, 0)
[2 0 0 2 5 0] (5, 0)
[0 1 -1 0 1 1]
[1 0 0 1 4 6] [1 0 0 1 4 6] true
[1 0 0 1 4 6]
[-2 1 1.5 -0.5 1 -2]
[1 0 0 1 0 0] true
(0, 1)
[-1 0 0 -1 0 0]
[0 0 0 0 0 0] [1 0 0 1 0 0]
bool(false)
bool(true)
