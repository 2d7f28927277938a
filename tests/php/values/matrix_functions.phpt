--TEST--
matrices: constructor forms, copies, the point left unchanged, the singular inverse, field access
--FILE--
<?php
function m($m) {
    $f = [];
    foreach (['a', 'b', 'c', 'd', 'h', 'v'] as $k) $f[] = call_user_func("qvx_matrix2d_m_{$k}_get", $m);
    return implode(' ', $f);
}
echo m(new_matrix2d()), "\n", m(new_matrix2d(2.0)), "\n", m(new_matrix2d(1.0, 2.0, 3.0)), "\n";
echo m(new_matrix2d(1.0, 2.0, 3.0, 4.0, 5.0)), "\n", m(new_matrix2d(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)), "\n";

// Without overloads, numbers are converted.
$m = new_matrix2d();
matrix2d_set($m, 1, "2", true, null, 5, 6.5);
echo m($m), "\n";
$copy = new_matrix2d($m);
matrix2d_set($m, 0, 0, 0, 0, 0, 0);
echo m($copy), "\n";

$p = new_point(1.0, 2.0);
$q = matrix2d_mult(new_matrix2d(1.0, 0.0, 0.0, 1.0, 10.0, 10.0), $p);
printf("%g %g / %g %g\n", qvx_point_x_get($p), qvx_point_y_get($p), qvx_point_x_get($q), qvx_point_y_get($q));
var_dump(get_resource_type($q), swig_VelmoraPHP_get_newobject($q), get_resource_type(matrix2d_inverse($copy)));

// The one operation that reports a core error.
try {
    matrix2d_inverse(new_matrix2d(1.0, 2.0, 2.0, 4.0, 0.0, 0.0));
    echo "no exception\n";
} catch (Exception $e) {
    printf("%s (%d)\n", $e->getMessage(), $e->getCode());
}
// A Matrix2D is accepted where the structure is expected and written in place.
qvx_matrix2d_m_h_set($copy, 42);
echo m($copy), "\n";
var_dump(matrix2d_zeromatrix(1));
--EXPECTF--
1 0 0 1 0 0
2 0 0 1 0 0
1 2 3 1 0 0
1 2 3 4 5 0
1 2 3 4 5 6
1 2 1 0 5 6.5
1 2 1 0 5 6.5
1 2 / 11 12
string(22) "_p_korvane__PDF__Point"
int(1)
string(28) "_p_korvane__Common__Matrix2D"
%s: matrix is not invertible (-3)
1 2 1 0 42 6.5

Warning: Wrong parameter count for matrix2d_zeromatrix() in %s on line %d
NULL
