--TEST--
vectors made empty or with a count of default elements; reserve, clear and allocation failures
--FILE--
<?php
function report(callable $call) {
    try {
        $call();
        return 'ok';
    } catch (Exception $e) {
        return sprintf('%s code %d', $e->getMessage(), $e->getCode());
    }
}

$classes = ['vectordouble', 'vectorobj', 'vectoruchar', 'vectorchar', 'vectorint', 'vectorstring', 'vectorquadpoint'];
foreach ($classes as $class) {
    $empty = call_user_func("new_$class");
    $three = call_user_func("new_$class", 3);
    printf("%-16s empty: size %d capacity %d is_empty %s; count 3: size %d is_empty %s; owns %d\n", $class,
        call_user_func("{$class}_size", $empty), call_user_func("{$class}_capacity", $empty),
        var_export(call_user_func("{$class}_is_empty", $empty), true), call_user_func("{$class}_size", $three),
        var_export(call_user_func("{$class}_is_empty", $three), true), swig_VelmoraPHP_get_newobject($three));
}

// The default elements.
var_dump(vectorint_get(new_vectorint(3), 2), vectorstring_get(new_vectorstring(2), 1), vectordouble_get(new_vectordouble(1), 0),
    bin2hex(vectorchar_get(new_vectorchar(1), 0)), vectoruchar_get(new_vectoruchar(1), 0));
$q = vectorquadpoint_get(new_vectorquadpoint(1), 0);
foreach (['p1', 'p2', 'p3', 'p4'] as $p) {
    $point = call_user_func("quadpoint_{$p}_get", $q);
    printf("%s (%.1f, %.1f) ", $p, qvx_point_x_get($point), qvx_point_y_get($point));
}
echo "\n";
// An element of a VectorObj made with a count is a resource holding the null object.
$o = vectorobj_get(new_vectorobj(1), 0);
var_dump(get_resource_type($o), obj_mp_obj_get($o));

// A count beyond what a vector can hold is an allocation failure; no vector is made.
foreach ($classes as $class) {
    printf("%-16s new(-1): %s\n", $class, report(function () use ($class) { return call_user_func("new_$class", -1); }));
}

// reserve grows the capacity exactly and never shrinks it; the size stays.
$v = new_vectordouble();
vectordouble_reserve($v, 10);
printf("reserve 10: size %d capacity %d\n", vectordouble_size($v), vectordouble_capacity($v));
vectordouble_reserve($v, 5);
printf("reserve 5: capacity %d\n", vectordouble_capacity($v));
vectordouble_push($v, 1.0);
vectordouble_push($v, 2.0);
// A count beyond the largest element count is a length error; for one-byte
// elements every count is within it, so it is an allocation failure there.
foreach (['vectordouble', 'vectorint', 'vectorstring', 'vectorquadpoint', 'vectorobj', 'vectorchar', 'vectoruchar'] as $class) {
    $w = call_user_func("new_$class", 2);
    printf("%-16s reserve(-1): %s; size %d capacity %d\n", $class,
        report(function () use ($class, $w) { return call_user_func("{$class}_reserve", $w, -1); }),
        call_user_func("{$class}_size", $w), call_user_func("{$class}_capacity", $w));
}
printf("still: size %d capacity %d first %.1f\n", vectordouble_size($v), vectordouble_capacity($v), vectordouble_get($v, 0));

// clear removes every element and keeps the capacity.
vectordouble_clear($v);
printf("clear: size %d capacity %d is_empty %s\n", vectordouble_size($v), vectordouble_capacity($v),
    var_export(vectordouble_is_empty($v), true));
--EXPECT--
vectordouble     empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectorobj        empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectoruchar      empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectorchar       empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectorint        empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectorstring     empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
vectorquadpoint  empty: size 0 capacity 0 is_empty true; count 3: size 3 is_empty false; owns 1
int(0)
string(0) ""
float(0)
string(2) "00"
int(0)
p1 (0.0, 0.0) p2 (0.0, 0.0) p3 (0.0, 0.0) p4 (0.0, 0.0) 
string(20) "_p_korvane__SDF__Obj"
NULL
vectordouble     new(-1): std::bad_alloc code -3
vectorobj        new(-1): std::bad_alloc code -3
vectoruchar      new(-1): std::bad_alloc code -3
vectorchar       new(-1): std::bad_alloc code -3
vectorint        new(-1): std::bad_alloc code -3
vectorstring     new(-1): std::bad_alloc code -3
vectorquadpoint  new(-1): std::bad_alloc code -3
reserve 10: size 0 capacity 10
reserve 5: capacity 10
vectordouble     reserve(-1): vector::reserve code -3; size 2 capacity 2
vectorint        reserve(-1): vector::reserve code -3; size 2 capacity 2
vectorstring     reserve(-1): vector::reserve code -3; size 2 capacity 2
vectorquadpoint  reserve(-1): vector::reserve code -3; size 2 capacity 2
vectorobj        reserve(-1): vector::reserve code -3; size 2 capacity 2
vectorchar       reserve(-1): std::bad_alloc code -3; size 2 capacity 2
vectoruchar      reserve(-1): std::bad_alloc code -3; size 2 capacity 2
still: size 2 capacity 10 first 1.0
clear: size 0 capacity 10 is_empty true
