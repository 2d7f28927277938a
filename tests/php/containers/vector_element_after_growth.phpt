--TEST--
borrowed elements and their corners follow the vector when its storage moves
--FILE--
<?php
function xy($point) { return sprintf('(%g, %g)', qvx_point_x_get($point), qvx_point_y_get($point)); }

$v = new_vectorquadpoint();
vectorquadpoint_push($v, new_quadpoint(new_rect(1.0, 2.0, 3.0, 4.0)));
$element = vectorquadpoint_get($v, 0);
$corner = quadpoint_p3_get($element);
$moves = 0;
// Growing past the capacity moves the storage, again and again.
for ($i = 0; $i < 40; $i++) {
    $capacity = vectorquadpoint_capacity($v);
    vectorquadpoint_push($v, new_quadpoint());
    if (vectorquadpoint_capacity($v) != $capacity) $moves++;
}
vectorquadpoint_reserve($v, 1000);
printf("storage moved %s; size %d capacity %d\n", $moves >= 5 ? 'several times' : "$moves times", vectorquadpoint_size($v), vectorquadpoint_capacity($v));
echo "borrowed element's p3: ", xy(quadpoint_p3_get($element)), "; borrowed corner: ", xy($corner), "\n";

// Writing through them still writes the vector's element.
qvx_point_x_set($corner, 30.0);
quadpoint_p1_set($element, new_point(10.0, 20.0));
$fresh = vectorquadpoint_get($v, 0);
echo "element 0 read afresh: p1 ", xy(quadpoint_p1_get($fresh)), " p3 ", xy(quadpoint_p3_get($fresh)), "\n";

// Scalar vectors give values, which nothing can invalidate.
$d = new_vectordouble();
vectordouble_push($d, 1.25);
$value = vectordouble_get($d, 0);
vectordouble_clear($d);
var_dump($value);
--EXPECT--
storage moved several times; size 41 capacity 1000
borrowed element's p3: (3, 4); borrowed corner: (3, 4)
element 0 read afresh: p1 (10, 20) p3 (30, 4)
float(1.25)
