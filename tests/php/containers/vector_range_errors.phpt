--TEST--
get, set and pop outside the vector throw with code 0 and leave the vector unchanged
--FILE--
<?php
// var_export, but a float with an integral value keeps its ".0" (PHP 5.6
// exports 3.0 as 3).
function export($value) {
    return is_float($value) && is_finite($value) && floor($value) == $value && abs($value) < 1e15
        ? sprintf('%.1f', $value) : var_export($value, true);
}
function attempt(callable $call) {
    try {
        $result = $call();
        return 'gave ' . (is_resource($result) ? get_resource_type($result) : export($result));
    } catch (Exception $e) {
        return sprintf('%s "%s" code %d', get_class($e), $e->getMessage(), $e->getCode());
    }
}

// class => an element to set
$classes = [
    'vectordouble' => 9.5,
    'vectorobj' => new_obj(),
    'vectoruchar' => 9,
    'vectorchar' => 'z',
    'vectorint' => 9,
    'vectorstring' => 'nine',
    'vectorquadpoint' => new_quadpoint(),
];
foreach ($classes as $class => $element) {
    $v = call_user_func("new_$class", 2);
    $size = "{$class}_size";
    echo "$class\n";
    foreach ([2, -1, 4294967295] as $index) {
        printf("  get(%d): %s\n", $index, attempt(function () use ($class, $v, $index) {
            return call_user_func("{$class}_get", $v, $index);
        }));
        printf("  set(%d): %s\n", $index, attempt(function () use ($class, $v, $index, $element) {
            return call_user_func("{$class}_set", $v, $index, $element);
        }));
    }
    // The index keeps its low 32 bits: 2^32 is index 0.
    printf("  get(2^32): %s\n", attempt(function () use ($class, $v) {
        return call_user_func("{$class}_get", $v, 4294967296);
    }));
    printf("  size %d\n", $size($v));
    call_user_func("{$class}_clear", $v);
    printf("  pop on empty: %s; size %d\n", attempt(function () use ($class, $v) {
        return call_user_func("{$class}_pop", $v);
    }), $size($v));
}

// The contents stay as they were too.
$v = new_vectorint();
vectorint_push($v, 5);
vectorint_push($v, 6);
attempt(function () use ($v) { return vectorint_set($v, 2, 7); });
attempt(function () use ($v) { return vectorint_get($v, -1); });
var_dump(vectorint_get($v, 0), vectorint_get($v, 1), vectorint_get($v, 4294967297));
--EXPECT--
vectordouble
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave 0.0
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectorobj
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave _p_korvane__SDF__Obj
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectoruchar
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave 0
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectorchar
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave '' . "\0" . ''
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectorint
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave 0
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectorstring
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave ''
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
vectorquadpoint
  get(2): Exception "C++ std::out_of_range exception thrown" code 0
  set(2): Exception "C++ std::out_of_range exception thrown" code 0
  get(-1): Exception "C++ std::out_of_range exception thrown" code 0
  set(-1): Exception "C++ std::out_of_range exception thrown" code 0
  get(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  set(4294967295): Exception "C++ std::out_of_range exception thrown" code 0
  get(2^32): gave _p_korvane__PDF__QuadPoint
  size 2
  pop on empty: Exception "C++ std::out_of_range exception thrown" code 0; size 0
int(5)
int(6)
int(6)
