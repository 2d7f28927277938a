--TEST--
matrices: core errors are dropped silently (all but Inverse), and never leave unset coefficients
--INI--
velmora_host.test=1
--FILE--
<?php
function m($m) {
    $f = [];
    foreach (['a', 'b', 'c', 'd', 'h', 'v'] as $k) $f[] = call_user_func("qvx_matrix2d_m_{$k}_get", $m);
    return implode(' ', $f);
}
$cases = [
    ['QVX_Matrix2DSet', function () { return m(new_matrix2d(2.0, 3.0)); }],
    ['QVX_Matrix2DCopy', function () { return m(new_matrix2d(new_matrix2d(4.0))); }],
    ['QVX_Matrix2DConcat', function () { $m = new_matrix2d(); matrix2d_concat($m, 2, 0, 0, 2, 0, 0); return m($m); }],
    ['QVX_Matrix2DTranslate', function () { $m = new_matrix2d(); matrix2d_translate($m, 5, 5); return m($m); }],
    ['QVX_Matrix2DEquals', function () { return var_export(matrix2d_isequals(new_matrix2d(), new_matrix2d()), true); }],
    ['QVX_Matrix2DMult', function () { $p = matrix2d_mult(new_matrix2d(1.0, 0.0, 0.0, 1.0, 9.0, 9.0), new_point(1.0, 2.0));
        return qvx_point_x_get($p) . ' ' . qvx_point_y_get($p); }],
    ['QVX_Matrix2DCreateRotationMatrix', function () { return m(matrix2d_rotationmatrix(1.0)); }],
    ['QVX_Matrix2DInverse', function () { return m(matrix2d_inverse(new_matrix2d())); }],
];
foreach ($cases as list($function, $call)) {
    velmora_test_fail_next($function, "$function refused");
    try {
        $result = $call();
        echo "$function: $result\n";
    } catch (Exception $e) {
        echo "$function: exception \"", $e->getMessage(), "\" (", $e->getCode(), ")\n";
    }
}
--EXPECT--
QVX_Matrix2DSet: 2 3 0 1 0 0
QVX_Matrix2DCopy: 4 0 0 1 0 0
QVX_Matrix2DConcat: 1 0 0 1 0 0
QVX_Matrix2DTranslate: 1 0 0 1 0 0
QVX_Matrix2DEquals: false
QVX_Matrix2DMult: 1 2
QVX_Matrix2DCreateRotationMatrix: 1 0 0 1 0 0
QVX_Matrix2DInverse: exception "QVX_Matrix2DInverse refused" (-3)
