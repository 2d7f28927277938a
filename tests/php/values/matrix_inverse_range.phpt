--TEST--
matrix2d_inverse inverts a matrix whose determinant overflows or underflows a double
--FILE--
<?php
function show($m) {
    $c = array();
    foreach (array('m_a', 'm_b', 'm_c', 'm_d', 'm_h', 'm_v') as $f) $c[] = sprintf('%.6g', call_user_func("qvx_matrix2d_{$f}_get", $m));
    return implode(' ', $c);
}
$cases = array(
    'a diagonal of 1e300' => array(1e300, 0.0, 0.0, 1e300, 1e300, 0.0),
    'a diagonal of 1e-300' => array(1e-300, 0.0, 0.0, 1e-300, 0.0, 1e-300),
    'large and sheared' => array(1e200, 1e200, 1e200, 2e200, 0.0, 0.0),
    'singular and large' => array(1e300, 2e300, 1e300, 2e300, 0.0, 0.0),
    'singular and small' => array(1e-300, 2e-300, 1e-300, 2e-300, 0.0, 0.0),
);
foreach ($cases as $what => $c) {
    try {
        $m = new_matrix2d($c[0], $c[1], $c[2], $c[3], $c[4], $c[5]);
        printf("%s: %s\n", $what, show(matrix2d_inverse($m)));
    } catch (Exception $e) {
        printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode());
    }
}
--EXPECT--
a diagonal of 1e300: 1.0e-300 -0 -0 1.0e-300 -1 -0
a diagonal of 1e-300: 1.0e+300 -0 -0 1.0e+300 -0 -1
large and sheared: 2.0e-200 -1.0e-200 -1.0e-200 1.0e-200 -0 -0
singular and large: QVX_Matrix2DInverse: matrix is not invertible (-3)
singular and small: QVX_Matrix2DInverse: matrix is not invertible (-3)
