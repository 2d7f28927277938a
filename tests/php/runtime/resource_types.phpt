--TEST--
every resource carries its type name
--FILE--
<?php
$rect = new_rect(0.0, 0.0, 2.0, 2.0);
$quad = new_quadpoint($rect);
$cases = [
    'new_rect' => $rect,
    'new_rect()' => new_rect(),
    'new_point' => new_point(1.0, 2.0),
    'new_quadpoint' => $quad,
    'quadpoint_p1_get' => quadpoint_p1_get($quad),
    'new_qvx_rect' => new_qvx_rect(),
    'new_qvx_point' => new_qvx_point(),
    'new_qvx_matrix2d' => new_qvx_matrix2d(),
    'new_obj' => new_obj(),
];
foreach ($cases as $made_by => $value) {
    printf("%-17s %s %s\n", $made_by, is_resource($value) ? 'resource' : gettype($value), get_resource_type($value));
}
// Each call makes a resource of its own.
var_dump(new_rect() !== new_rect(), (int)$rect !== (int)new_rect());
--EXPECT--
new_rect          resource _p_korvane__PDF__Rect
new_rect()        resource _p_korvane__PDF__Rect
new_point         resource _p_korvane__PDF__Point
new_quadpoint     resource _p_korvane__PDF__QuadPoint
quadpoint_p1_get  resource _p_korvane__PDF__Point
new_qvx_rect      resource _p_QVX_rect
new_qvx_point     resource _p_QVX_point
new_qvx_matrix2d  resource _p_QVX_matrix2d
new_obj           resource _p_korvane__SDF__Obj
bool(true)
bool(true)
