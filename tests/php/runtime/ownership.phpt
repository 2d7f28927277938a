--TEST--
owning and borrowing resources, released exactly once, also at request end
--INI--
velmora_host.test=1
velmora_host.test_report=1
--FILE--
<?php
function live() { return velmora_test_engine_stats()['resources']; }
$start = live();

$quad = new_quadpoint(new_rect(1.0, 2.0, 3.0, 4.0));
$corner = quadpoint_p3_get($quad);
printf("made by a constructor: owns %d; read from a member: owns %d\n",
    swig_VelmoraPHP_get_newobject($quad), swig_VelmoraPHP_get_newobject($corner));
printf("alive: %d\n", live() - $start);

// Releasing the borrowed corner leaves the quadrilateral's point as it was.
unset($corner);
printf("after releasing the borrowed corner: %d alive, p3 = (%.0f, %.0f)\n", live() - $start,
    qvx_point_x_get(quadpoint_p3_get($quad)), qvx_point_y_get(quadpoint_p3_get($quad)));

// A resource lives while any variable refers to it and goes with the last.
$copy = $quad;
unset($quad);
printf("one variable left: %d alive, x1 still %.0f\n", live() - $start, qvx_point_x_get(quadpoint_p1_get($copy)));
unset($copy);
printf("none left: %d alive\n", live() - $start);

// Giving up ownership: the resource goes, the rectangle is not deleted by it.
$rect = new_rect(0.0, 0.0, 5.0, 5.0);
swig_VelmoraPHP_alter_newobject($rect, false);
printf("after alter_newobject(false): owns %d\n", swig_VelmoraPHP_get_newobject($rect));
swig_VelmoraPHP_alter_newobject($rect, true);
printf("after alter_newobject(true): owns %d\n", swig_VelmoraPHP_get_newobject($rect));
$rect = null;
printf("after overwriting the variable: %d alive\n", live() - $start);

// Those still held when the script ends are released by the request's end;
// a member read keeps the object it points into alive as long as it lives.
$kept = [new_rect(), new_point(), quadpoint_p1_get(new_quadpoint())];
printf("kept for the request's end: %d\n", live() - $start);
echo "script done\n";
--EXPECT--
made by a constructor: owns 1; read from a member: owns 0
alive: 2
after releasing the borrowed corner: 1 alive, p3 = (3, 4)
one variable left: 1 alive, x1 still 1
none left: 0 alive
after alter_newobject(false): owns 0
after alter_newobject(true): owns 1
after overwriting the variable: 0 alive
kept for the request's end: 4
script done
[velmora] request end: 4 resource(s) released, 0 engine block(s) leaked
