--TEST--
class elements: get borrows the element in place, pop hands out an owning copy
--INI--
velmora_host.test=1
--FILE--
<?php
function corner($quad, $p = 'p1') {
    $point = call_user_func("quadpoint_{$p}_get", $quad);
    return sprintf('(%g, %g)', qvx_point_x_get($point), qvx_point_y_get($point));
}
function quad($x) {
    return new_quadpoint(new_point($x, $x + 1), new_point(0.0, 0.0), new_point(0.0, 0.0), new_point(0.0, 0.0));
}

$v = new_vectorquadpoint();
vectorquadpoint_reserve($v, 4);
foreach ([1.0, 2.0, 3.0] as $x) vectorquadpoint_push($v, quad($x));
$given = quad(7.0);
vectorquadpoint_push($v, $given);

// push stores a copy: changing the given one later does not reach the vector.
qvx_point_x_set(quadpoint_p1_get($given), 70.0);
echo "after changing the pushed one: ", corner(vectorquadpoint_get($v, 3)), "\n";

// get borrows: changes through it are changes of the element, and a later
// set of that index shows through it.
$second = vectorquadpoint_get($v, 1);
printf("get owns %d, type %s\n", swig_VelmoraPHP_get_newobject($second), get_resource_type($second));
quadpoint_p1_set($second, new_point(20.0, 21.0));
echo "element 1 after p1_set through the borrowed one: ", corner(vectorquadpoint_get($v, 1)), "\n";
vectorquadpoint_set($v, 1, quad(5.0));
echo "borrowed one after set: ", corner($second), "\n";
$member = quadpoint_p1_get($second);
qvx_point_y_set($member, 55.0);
echo "element 1 after changing its borrowed corner: ", corner(vectorquadpoint_get($v, 1)), "\n";

// A borrowing element stays borrowing: it never deletes memory of the vector.
swig_VelmoraPHP_alter_newobject($second, true);
printf("after alter_newobject(true): owns %d\n", swig_VelmoraPHP_get_newobject($second));

// pop hands out an owning copy that lives on its own.
$last = vectorquadpoint_pop($v);
printf("pop owns %d; size now %d\n", swig_VelmoraPHP_get_newobject($last), vectorquadpoint_size($v));
quadpoint_p1_set(vectorquadpoint_get($v, 0), new_point(-1.0, -1.0));
echo "popped one: ", corner($last), "\n";
unset($v, $second, $member);
echo "popped one after its vector is gone: ", corner($last), "\n";

// Obj elements: the copies designate the same core object; a null object
// comes back from pop as a resource, not as null.
$objs = new_vectorobj(1);
$popped = vectorobj_pop($objs);
var_dump(get_resource_type($popped), swig_VelmoraPHP_get_newobject($popped), obj_mp_obj_get($popped));
unset($objs);
$handles = velmora_test_engine_stats()['resources'];
$objs = new_vectorobj(2);
$a = vectorobj_get($objs, 0);
$b = vectorobj_get($objs, 0);
printf("two gets, two resources: %d\n", velmora_test_engine_stats()['resources'] - $handles);
unset($objs);
// The borrowed elements keep their vector alive.
printf("after unset of the vector: %d resources more, element still %s\n",
    velmora_test_engine_stats()['resources'] - $handles, get_resource_type($a));
unset($a, $b);
printf("after unset of the elements: %d\n", velmora_test_engine_stats()['resources'] - $handles);
--EXPECT--
after changing the pushed one: (7, 8)
get owns 0, type _p_korvane__PDF__QuadPoint
element 1 after p1_set through the borrowed one: (20, 21)
borrowed one after set: (5, 6)
element 1 after changing its borrowed corner: (5, 55)
after alter_newobject(true): owns 0
pop owns 1; size now 3
popped one: (7, 8)
popped one after its vector is gone: (7, 8)
string(20) "_p_korvane__SDF__Obj"
int(1)
NULL
two gets, two resources: 3
after unset of the vector: 3 resources more, element still _p_korvane__SDF__Obj
after unset of the elements: 0
